// The page around the program: the canvas, the keyboard, the drives in the browser's
// storage, import and export of pictures, and the hooks the browser test uses.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const screenBox = document.getElementById("screen");
  const hint = document.getElementById("hint");
  const statusLine = document.getElementById("status");
  const frame = document.createElement("canvas");   // the rendered frame, one pixel a pixel
  const enlarged = document.createElement("canvas"); // whole factors, for smooth placements
  let frameShown = false, scanlines = false;
  let wake = null, wakeTimer = 0;
  let home = "", dirty = false, syncing = false, storageFailed = false;
  const largestImport = 4 * 1024 * 1024;
  let FS = null, IDBFS = null;  // the program's file system, handed over at the mount
  const Module = (window.Module = {
    canvas,
    korvPage: { showFrame, waitForInput, ownKey, mountHome, status, playAudio, audioLeft, stopAudio },
  });

  // Calls an exported function with a string argument first.  (Not through ccall: while
  // the program waits, ccall hands back a promise instead of the result.)
  function withString(text, fn) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    try {
      return fn(at);
    } finally {
      Module._free(at);
    }
  }

  function status(text, failed) {
    statusLine.textContent = text;
    statusLine.className = failed ? "failed" : "";
  }

  // --- the picture --------------------------------------------------------------
  function showFrame(bytes, width, height, lines) {
    if (frame.width !== width || frame.height !== height) {
      frame.width = width;
      frame.height = height;
    }
    frame.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
    scanlines = lines;
    if (!frameShown) {
      frameShown = true;
      Module.korvFirstFrameMillis = performance.now();
    }
    redraw();
  }

  function redraw() {
    if (!frameShown || !Module._korv_place) return;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    const at = Module._korv_place(w, h) >> 2;
    const [x, y, pw, ph, smooth, fw, fh] = Module.HEAP32.subarray(at, at + 7);
    const g = canvas.getContext("2d");
    g.fillStyle = "#000";
    g.fillRect(0, 0, w, h);
    let source = frame;
    if (smooth) {
      // Enlarged by whole factors with sharp edges first, then filtered to the place.
      const ew = fw * Math.max(1, Math.ceil(pw / fw)), eh = fh * Math.max(1, Math.ceil(ph / fh));
      if (enlarged.width !== ew || enlarged.height !== eh) {
        enlarged.width = ew;
        enlarged.height = eh;
      }
      const e = enlarged.getContext("2d");
      e.imageSmoothingEnabled = false;
      e.drawImage(frame, 0, 0, ew, eh);
      source = enlarged;
    }
    g.imageSmoothingEnabled = !!smooth;
    g.imageSmoothingQuality = "high";
    g.drawImage(source, x, y, pw, ph);
    if (scanlines) {
      // Every second row of the picture under black at half opacity.
      g.fillStyle = "rgba(0, 0, 0, 0.5)";
      const row = ph / fh;
      for (let r = 0; r < fh; ++r) g.fillRect(x, Math.round(y + r * row + row / 2), pw, Math.max(1, Math.round(row / 2)));
    }
  }
  new ResizeObserver(redraw).observe(canvas);

  function download(blob, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function screenshot() {
    // The frame as the window's screenshot has it: every row twice.
    const c = document.createElement("canvas");
    c.width = frame.width;
    c.height = frame.height * 2;
    const g = c.getContext("2d");
    g.imageSmoothingEnabled = false;
    g.drawImage(frame, 0, 0, c.width, c.height);
    const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
    c.toBlob((b) => download(b, "korvantelix-" + stamp + ".png"), "image/png");
  }

  // --- full window and fullscreen -----------------------------------------------
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else screenBox.requestFullscreen().then(() => canvas.focus(), () => {});
  }
  document.getElementById("fullscreen").onclick = toggleFullscreen;
  document.getElementById("fullwindow").onclick = () => {
    document.body.classList.toggle("fullwindow");
    canvas.focus();
  };
  document.getElementById("focus").onclick = () => canvas.focus();
  hint.onclick = () => canvas.focus();

  // --- the keyboard -------------------------------------------------------------
  function inputArrived() {
    if (!wake) return;
    const w = wake;
    wake = null;
    clearTimeout(wakeTimer);
    w();
  }

  function waitForInput(ms, wakeUp) {
    wake = wakeUp;
    wakeTimer = setTimeout(inputArrived, ms);
  }

  function modifierBits(e) {
    return (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
      (e.getModifierState("NumLock") ? 16 : 0) | (e.getModifierState("CapsLock") ? 32 : 0) |
      (e.getModifierState("ScrollLock") ? 64 : 0);
  }

  function key(e, down) {
    if (!Module._korv_key || !Module.korvRunning) return;
    // The program repeats held keys itself, at the PC keyboard's rate.
    if (e.repeat) {
      e.preventDefault();
      return;
    }
    // Ctrl+F11: the mouse pointing, or captured by a click (the page's own key).
    if (down && e.ctrlKey && e.code === "F11") {
      e.preventDefault();
      setMouseCapture(!mouseCapture);
      return;
    }
    const typed = e.key && e.key.length === 1 ? e.key.charCodeAt(0) : 0;
    const known = withString(e.code, (code) =>
      Module._korv_key(down ? 1 : 0, code, typed, modifierBits(e), e.timeStamp));
    if (known) e.preventDefault();
    // Ctrl+Alt gives the mouse back, as in the window (Esc does too: the browser's rule).
    if (down && e.ctrlKey && e.altKey && (e.key === "Control" || e.key === "Alt")) releasePointer();
    // Woken after this handler: the program then sees every event the browser had queued.
    Promise.resolve().then(inputArrived);
  }
  canvas.addEventListener("keydown", (e) => key(e, true));
  canvas.addEventListener("keyup", (e) => key(e, false));
  canvas.addEventListener("blur", () => {
    hint.style.display = "flex";
    if (Module._korv_focus_lost && Module.korvRunning) {
      Module._korv_focus_lost();
      Promise.resolve().then(inputArrived);
    }
  });
  canvas.addEventListener("focus", () => { hint.style.display = "none"; });

  // --- the mouse ----------------------------------------------------------------
  // The mouse points: over the canvas the cursor goes to the pixel under the pointer and
  // the buttons act there (once the program reads the mouse).  With ?mouse=capture in the
  // address, or after Ctrl+F11, a click locks the pointer instead, and while it is locked
  // its motion moves the cursor and its buttons go to the program.
  let pointerLocked = false, buttonsHeld = 0;
  let mouseCapture = new URLSearchParams(location.search).get("mouse") === "capture";

  function setMouseCapture(on) {
    mouseCapture = on;
    if (!on) releasePointer();
    status(on ? "Mouse: a click captures it (Esc frees it)." : "Mouse: points at the picture.");
  }

  // The pointer's place in the canvas's device pixels.
  function pointAt(e) {
    const r = canvas.getBoundingClientRect();
    const sx = canvas.width / Math.max(1, r.width), sy = canvas.height / Math.max(1, r.height);
    Module._korv_mouse_at((e.clientX - r.left) * sx, (e.clientY - r.top) * sy, canvas.width, canvas.height);
  }

  function pointing() {
    return !mouseCapture && !pointerLocked && Module.korvRunning && Module._korv_mouse_wanted();
  }
  const buttonBit = (b) => (b === 0 ? 1 : b === 2 ? 2 : b === 1 ? 4 : 0);

  function pointerMoved(movementX, movementY) {
    if (!pointerLocked || !Module.korvRunning) return;
    // CSS pixels to the canvas's device pixels, where the frame's placement is known.
    const sx = canvas.width / Math.max(1, canvas.clientWidth);
    const sy = canvas.height / Math.max(1, canvas.clientHeight);
    Module._korv_mouse_move(movementX * sx, movementY * sy, canvas.width, canvas.height);
    Promise.resolve().then(inputArrived);
  }

  function buttonsChanged(held) {
    if (held === buttonsHeld) return;
    buttonsHeld = held;
    Module._korv_mouse_buttons(held);
    Promise.resolve().then(inputArrived);
  }

  function mouseButton(button, down) {
    if (!pointerLocked || !Module.korvRunning) return;
    const bit = buttonBit(button);
    buttonsChanged(down ? buttonsHeld | bit : buttonsHeld & ~bit);
  }

  function pointerLockChanged(locked) {
    pointerLocked = locked;
    if (!locked) buttonsChanged(0);  // the releases go elsewhere now
  }

  function releasePointer() {
    if (document.pointerLockElement === canvas) document.exitPointerLock();
  }

  canvas.addEventListener("mousedown", (e) => {
    allowAudio();
    if (!Module.korvRunning) return;
    if (pointing()) {
      // The cursor to the pixel clicked, then the button.
      e.preventDefault();
      canvas.focus();
      if (!e.shiftKey) pointAt(e);
      const bit = buttonBit(e.button);
      buttonsChanged(buttonsHeld | bit);
      return;
    }
    if (pointerLocked) {
      e.preventDefault();
      mouseButton(e.button, true);
    } else if (e.button === 0 && Module._korv_mouse_wanted()) {
      const r = canvas.requestPointerLock();
      if (r && r.catch) r.catch(() => {});  // refused: the mouse stays the page's
    }
  });
  document.addEventListener("mouseup", (e) => {
    if (pointerLocked) mouseButton(e.button, false);
    else if (buttonsHeld && Module.korvRunning) buttonsChanged(buttonsHeld & ~buttonBit(e.button));
  });
  document.addEventListener("mousemove", (e) => { if (pointerLocked) pointerMoved(e.movementX, e.movementY); });
  canvas.addEventListener("mousemove", (e) => {
    if (!pointing()) return;
    if (e.shiftKey) {
      // With Shift the motion nudges the anchor, as a mouse's motion does.
      const r = canvas.getBoundingClientRect();
      Module._korv_mouse_move(e.movementX * canvas.width / Math.max(1, r.width),
                              e.movementY * canvas.height / Math.max(1, r.height), canvas.width, canvas.height);
    } else {
      pointAt(e);
    }
    Promise.resolve().then(inputArrived);
  });

  // The page's title names the picture (with a mark while it has unsaved changes) and
  // says for a moment what a save wrote; leaving the page with unsaved changes asks.
  setInterval(() => {
    if (Module.korvRunning && Module._korv_title) document.title = Module.UTF8ToString(Module._korv_title());
  }, 250);
  window.addEventListener("beforeunload", (e) => {
    // (korvLeaveWithoutAsking: the browser test's reload, which no one could answer.)
    if (!Module.korvRunning || Module.korvLeaveWithoutAsking) return;
    if (!Module._korv_unsaved || !Module._korv_unsaved()) return;
    e.preventDefault();
    e.returnValue = "";  // the browser asks with its own words
  });
  document.addEventListener("pointerlockchange", () => pointerLockChanged(document.pointerLockElement === canvas));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // --- sound --------------------------------------------------------------------
  // An audio context is made (or resumed) on the first user gesture, as browsers allow;
  // until it runs, samples are dropped and nothing is left to play, so the program
  // never waits for sound that cannot come.  Buffers are scheduled back to back.
  let audio = null, audioEnd = 0, wallEnd = 0, samplesTaken = 0;
  const playing = new Set();

  function allowAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      if (!audio) audio = new Context();
      if (audio.state === "suspended") audio.resume().catch(() => {});
    } catch (e) {
      audio = null;  // no sound in this browser
    }
  }
  window.addEventListener("keydown", allowAudio, true);
  window.addEventListener("pointerdown", allowAudio, true);

  function playAudio(samples, rate) {
    if (!audio || audio.state !== "running" || !samples.length) return 0;
    let buffer;
    try {
      buffer = audio.createBuffer(1, samples.length, rate);
    } catch (e) {
      return 0;  // a rate the browser does not take
    }
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => playing.delete(source);
    playing.add(source);
    const seconds = samples.length / rate;
    audioEnd = Math.max(audioEnd, audio.currentTime);
    source.start(audioEnd);
    audioEnd += seconds;
    // The same length by the page's clock: should the audio clock stall (the output gone),
    // the program still sees the sound end.
    wallEnd = Math.max(wallEnd, performance.now() / 1000) + seconds;
    samplesTaken += samples.length;
    return 1;
  }

  function audioLeft() {
    if (!audio) return 0;
    const byAudio = audioEnd - audio.currentTime, byWall = wallEnd - performance.now() / 1000;
    return Math.max(0, Math.min(byAudio, byWall));
  }

  function stopAudio() {
    for (const source of playing) {
      try { source.stop(); } catch (e) { /* not started */ }
    }
    playing.clear();
    audioEnd = wallEnd = 0;
  }

  // Keys the page keeps for itself (F11 fullscreen, F12 screenshot).
  function ownKey(which) {
    if (which === 11) toggleFullscreen();
    else if (which === 12) screenshot();
  }

  // --- the drives in the browser's storage --------------------------------------
  function mountHome(path, done, fileSystem, idbfs) {
    FS = fileSystem;
    IDBFS = idbfs;
    home = path;
    try { FS.mkdir(path); } catch (e) { /* there already */ }
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, (err) => {
      if (err) status("The browser's storage could not be read (" + err + "): starting with empty drives.", true);
      else status("");
      // Every change of the tree passes one of these (the program's writes close their
      // file): marked, and written to the storage a moment later.
      for (const name of ["close", "rename", "unlink", "rmdir", "mkdir", "truncate"]) {
        const inner = FS[name];
        FS[name] = function () {
          dirty = true;
          return inner.apply(this, arguments);
        };
      }
      dirty = true;  // what the first start seeded
      Module.korvRunning = true;
      listPictures();
      done();
    });
  }

  // Changed files go to the storage a moment after the program wrote them.
  function sync(then) {
    if (syncing || !home) return;
    syncing = true;
    dirty = false;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        dirty = true;
        storageFailed = true;
        status("Saving the drives into the browser's storage failed (" + (err.message || err) +
               "; the storage may be full).  The files are still in this page: download the " +
               "pictures you need before you close it.", true);
      } else if (storageFailed) {
        storageFailed = false;
        status("The drives are saved in the browser's storage again.");
      }
      Module.korvSyncs = (Module.korvSyncs || 0) + 1;
      listPictures();
      if (then) then(err);
    });
  }
  setInterval(() => { if (dirty) sync(); }, 1000);
  window.addEventListener("pagehide", () => { if (dirty) sync(); });
  document.addEventListener("visibilitychange", () => { if (dirty && document.hidden) sync(); });

  // --- import and export --------------------------------------------------------
  function pictureFiles() {
    const out = [];
    for (const drive of ["B", "C"]) {
      let names = [];
      try { names = FS.readdir(home + "/" + drive); } catch (e) { continue; }
      for (const n of names.sort())
        if (/\.PIC$/i.test(n) && FS.isFile(FS.stat(home + "/" + drive + "/" + n).mode)) out.push(drive + ":" + n);
    }
    return out;
  }

  function listPictures() {
    const select = document.getElementById("exportName");
    const was = select.value;
    select.innerHTML = "";
    for (const f of pictureFiles()) {
      const o = document.createElement("option");
      o.textContent = o.value = f;
      select.appendChild(o);
    }
    if (was) select.value = was;
    if (!select.options.length) {
      const o = document.createElement("option");
      o.textContent = "(no pictures saved yet)";
      o.value = "";
      select.appendChild(o);
    }
  }
  document.getElementById("exportName").addEventListener("focus", listPictures);
  document.getElementById("exportName").addEventListener("mousedown", listPictures);

  function chosenPicture() {
    const v = document.getElementById("exportName").value;
    if (!v) { status("No picture chosen: save one with F8 s first.", true); return null; }
    return { path: home + "/" + v[0] + "/" + v.slice(2), name: v.slice(2) };
  }

  document.getElementById("exportPic").onclick = () => {
    const p = chosenPicture();
    if (!p) return;
    download(new Blob([FS.readFile(p.path)], { type: "application/octet-stream" }), p.name);
  };

  // A picture file's pixels for its PNG (640 x 400 RGBA), null when it is no picture.
  function pictureRgba(path, mode) {
    const at = withString(path, (p) => Module._korv_picture_rgba(p, mode));
    return at ? Module.HEAPU8.slice(at, at + 640 * 400 * 4) : null;
  }

  document.getElementById("exportPng").onclick = () => {
    const p = chosenPicture();
    if (!p) return;
    const rgba = pictureRgba(p.path, Number(document.getElementById("exportMode").value));
    if (!rgba) return;  // the reason is on the status line
    const c = document.createElement("canvas");
    c.width = 640;
    c.height = 400;
    c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), 640, 400), 0, 0);
    c.toBlob((b) => download(b, p.name.replace(/\.PIC$/i, "") + ".png"), "image/png");
  };

  const importMessages = {
    1: "is not a picture the program can load (no memory-image header, or shorter than its header says, or more than 16,384 bytes of video memory)",
    2: "is larger than " + (largestImport >> 20) + " MB",
    3: "has no DOS name (up to 8 letters or digits, a dot and up to 3 more, such as HOUSE.PIC)",
    5: "could not be written on the drive",
  };

  // A file onto the data drive: checked as the program's picture loader checks it, written
  // under a temporary name and renamed, never over a picture without asking.
  function importFile(name, bytes) {
    if (bytes.length > largestImport) return { code: 2, name };
    const buf = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, buf);
    const call = (n, overwrite) =>
      withString(n, (at) => Module._korv_import(at, buf, bytes.length, overwrite));
    let code = call(name, 0);
    while (code === 3) {
      const other = prompt("'" + name + "' is no DOS name.  Name on drive B: (8.3, such as HOUSE.PIC):", "");
      if (!other) break;
      name = other;
      code = call(name, 0);
    }
    if (code === 4 && confirm("B:" + name.toUpperCase() + " is there already.  Replace it?")) code = call(name, 1);
    Module._free(buf);
    return { code, name: name.toUpperCase() };
  }
  Module.korvImport = importFile;

  document.getElementById("importFile").addEventListener("change", (ev) => {
    const file = ev.target.files[0];
    ev.target.value = "";
    if (!file) return;
    if (file.size > largestImport) {
      status(file.name + " " + importMessages[2] + ": not imported.", true);
      return;
    }
    // A PNG becomes a picture first (page/korv_png_import.js), then is imported as one.
    const picture = /\.png$/i.test(file.name) && Module.korvPngToPicture
      ? Module.korvPngToPicture(file)
      : file.arrayBuffer().then((ab) => ({ name: file.name, bytes: new Uint8Array(ab) }));
    picture.then((p) => {
      if (p.error) {
        status(file.name + ": " + p.error + "; not imported.", true);
        canvas.focus();
        return;
      }
      const r = importFile(p.name, p.bytes);
      const from = p.palette ? " from " + file.name + " (" + p.palette + ")" : "";
      if (r.code === 0) {
        sync((err) => { if (!err) status("B:" + r.name + " imported" + from + ": F8 o opens it."); });
        listPictures();
      } else if (r.code === 4) {
        status("B:" + r.name + " kept as it was: not imported.");
      } else {
        status(file.name + " " + (importMessages[r.code] || "was not imported") + ": not imported.", true);
      }
      canvas.focus();
    });
  });

  // --- the key remap file -------------------------------------------------------
  // Where the native program keeps it: $XDG_CONFIG_HOME/korvantelix/keys.txt, and
  // XDG_CONFIG_HOME is the home's config folder here.
  const remapFile = () => home + "/config/korvantelix/keys.txt";
  document.getElementById("remap").onclick = () => {
    const box = document.getElementById("remapBox");
    const open = box.style.display !== "block";
    box.style.display = open ? "block" : "none";
    if (open) {
      let text = "";
      try { text = FS.readFile(remapFile(), { encoding: "utf8" }); } catch (e) {
        text = "# HOSTKEY = KEY, one a line\n# Ctrl+Alt+W = Ctrl-W\n";
      }
      document.getElementById("remapText").value = text;
    }
  };
  document.getElementById("remapSave").onclick = () => {
    for (const dir of [home + "/config", home + "/config/korvantelix"])
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
    FS.writeFile(remapFile() + ".saving", document.getElementById("remapText").value);
    FS.rename(remapFile() + ".saving", remapFile());
    status("");
    Module._korv_reload_remap();
    if (statusLine.className !== "failed") status("Key remap saved.");
    sync();
    canvas.focus();
  };

  // --- hooks for tests ----------------------------------------------------------
  Module.korvVideoMemory = () => {
    const at = Module._korv_video();
    return at ? Module.HEAPU8.slice(at, at + 16384) : null;
  };
  Module.korvIdle = () => Module.korvRunning && Module._korv_idle() === 1;
  Module.korvWaits = () => Module._korv_waits();
  Module.korvKeysDelivered = () => Module._korv_keys_delivered();
  Module.korvFrameBase64 = () => {
    const d = frame.getContext("2d").getImageData(0, 0, frame.width, frame.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: frame.width, height: frame.height, rgba: btoa(s) };
  };
  Module.korvCanvasBase64 = () => {
    const d = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    const at = Module._korv_place(canvas.width, canvas.height) >> 2;
    return { width: canvas.width, height: canvas.height, rgba: btoa(s),
             place: Array.from(Module.HEAP32.subarray(at, at + 7)) };
  };
  Module.korvKeyLatency = (keys) => {
    const at = Module._korv_key_latency(keys) >> 3;
    const [p50, p99, max, mean] = Module.HEAPF64.subarray(at, at + 4);
    return { p50, p99, max, mean };
  };
  Module.korvPictureBase64 = (path, mode) => {
    const d = pictureRgba(path, mode);
    if (!d) return null;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  };
  // The mouse through the locked pointer's own path (headless browsers may refuse the
  // lock itself): lock() stands for a granted lock, move() for movementX/Y in CSS pixels.
  Module.korvTestMouse = {
    lock: () => pointerLockChanged(true),
    unlock: () => pointerLockChanged(false),
    move: (x, y) => pointerMoved(x, y),
    button: (b, down) => mouseButton(b, down),
    wanted: () => Module._korv_mouse_wanted() === 1,
  };
  Module.korvAudio = () => ({ state: audio ? audio.state : "none", samples: samplesTaken, left: audioLeft() });
  Module.korvSync = () => new Promise((resolve) => { if (!syncing) sync(resolve); else resolve("busy"); });
  Module.korvStatus = () => statusLine.textContent;
})();
