// A picture shared as a link: the picture file deflated (raw deflate, the browser's
// CompressionStream) into the address's fragment as base64url,
//   index.html#picture=HOUSE.PIC&deflate=...
// Opening such a link imports the picture onto B: under a name no picture there has yet
// and opens it (a one-line command file the program plays at its start).  A fragment
// that is damaged (not base64url, not deflate data, cut short, no picture) or too large
// is refused with a message, and the program starts as it always does.
"use strict";
(function () {
  const Module = window.Module;
  // A link of at most this many characters of data (about 48 KB deflated); a picture
  // file is 16 KB before deflating, a few KB after for a typical drawing.
  const largestFragment = 64 * 1024;
  // The import's own limit: a big picture carries its tile records.
  const largestPicture = 4 * 1024 * 1024;
  const commandFile = "LINKOPEN";

  function toBase64Url(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const s = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    const out = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
    return out;
  }

  // Whole stream to bytes; stops (and says so) past `limit` bytes.
  async function collect(stream, limit) {
    const reader = stream.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        reader.cancel().catch(() => {});
        return null;
      }
      parts.push(value);
    }
    const out = new Uint8Array(total);
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    return out;
  }

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    return collect(stream, Infinity);
  }

  // The bytes the deflated data stands for; null past the limit; throws when damaged.
  async function inflate(bytes, limit) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    return collect(stream, limit);
  }

  // The fragment of a link to the picture file `bytes` named `name`.
  async function encode(name, bytes) {
    return "picture=" + encodeURIComponent(name) + "&deflate=" + toBase64Url(await deflate(bytes));
  }

  // A fragment (with or without its "#") as { name, bytes }, { error, oversized } for a
  // fragment that is refused, or null when it is no picture link at all.
  async function decode(fragment) {
    const text = String(fragment || "").replace(/^#/, "");
    if (!/(^|&)deflate=/.test(text)) return null;
    if (text.length > largestFragment + 512)
      return { error: "is too large (more than " + (largestFragment >> 10) + " K characters)", oversized: true };
    let fields;
    try {
      fields = new URLSearchParams(text);
    } catch (e) {
      return { error: "is damaged (its address cannot be read)" };
    }
    const data = fields.get("deflate") || "";
    const name = fields.get("picture") || "";
    const packed = fromBase64Url(data);
    if (!packed || packed.length === 0) return { error: "is damaged (not base64url data)" };
    let bytes;
    try {
      bytes = await inflate(packed, largestPicture);
    } catch (e) {
      return { error: "is damaged (its data is cut short or no deflate stream)" };
    }
    if (bytes === null)
      return { error: "is too large (a picture of more than " + (largestPicture >> 20) + " MB)", oversized: true };
    if (bytes.length < 7 || bytes[0] !== 0xfd) return { error: "is damaged (it holds no picture)" };
    return { name, bytes };
  }

  // The base of a DOS name from the link's name: letters and digits, at most 8.
  function baseName(name) {
    const base = String(name).replace(/\.[^.]*$/, "").toUpperCase().replace(/[^A-Z0-9_-]/g, "");
    return base.slice(0, 8) || "LINKPIC";
  }

  // Names to try: HOUSE.PIC, HOUSE1.PIC .. HOUSE99.PIC (the base shortened to fit).
  function* candidateNames(name) {
    const base = baseName(name);
    yield base + ".PIC";
    for (let n = 1; n < 100; ++n) {
      const digits = String(n);
      yield base.slice(0, 8 - digits.length) + digits + ".PIC";
    }
  }

  function callImport(name, bytes) {
    const buf = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, buf);
    const size = Module.lengthBytesUTF8(name) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(name, at, size);
    try {
      return Module._korv_import(at, buf, bytes.length, 0);
    } finally {
      Module._free(at);
      Module._free(buf);
    }
  }

  // The link's picture, decoded while the program loads.
  const pending = decode(location.hash).catch(() => ({ error: "is damaged" }));
  Module.korvLinkPending = pending;
  let decoded = null;
  pending.then((d) => { decoded = d; });

  // Called by the program once its drives are ready, before it starts: the picture onto
  // B: and the name of the command file that opens it, or "" (no link, or refused).
  Module.korvLinkImport = function () {
    const d = decoded;
    decoded = null;
    if (!d) return "";
    // Opened once: a reload of the page does not import it again.
    history.replaceState(null, "", location.pathname + location.search);
    const say = (text, failed) => Module.korvPage.status(text, failed);
    if (d.error) {
      say("The picture link " + d.error + ": nothing was imported.", true);
      Module.korvLinkRefused = d;
      return "";
    }
    for (const name of candidateNames(d.name)) {
      const code = callImport(name, d.bytes);
      if (code === 4) continue;  // a picture of that name is there: never replaced
      if (code === 0) {
        // F8 o and the name: the program opens it as its start.
        const keys = "#MENU| 0\r\n\0B|1\r\no|1\r\n" + name.replace(/\.PIC$/, "") + "|1\r\n#END|1\r\n";
        Module.FS.writeFile("/home/korv/B/" + commandFile + ".MAC", keys);
        Module.korvLinkOpened = "B:" + name;
        say("B:" + name + " came with the link: the program opens it as it starts (F8 o " + name.replace(/\.PIC$/, "") +
            " opens it again).");
        return commandFile;
      }
      say("The picture link " + (code === 1 ? "is damaged (it holds no picture the program can load)"
                                 : code === 2 ? "is too large" : "could not be saved on B:") +
          ": nothing was imported.", true);
      Module.korvLinkRefused = { error: code };
      return "";
    }
    say("The picture link's name is taken 100 times over on B:: nothing was imported.", true);
    return "";
  };

  // Sharing: the chosen picture as a link, shown in the box and copied when allowed.
  async function share() {
    const v = document.getElementById("exportName").value;
    const box = document.getElementById("shareLink");
    if (!v) {
      Module.korvPage.status("No picture chosen: save one with F8 s first.", true);
      return null;
    }
    const name = v.slice(2);
    const bytes = Module.FS.readFile("/home/korv/" + v[0] + "/" + name);
    const fragment = await encode(name, bytes);
    if (fragment.length > largestFragment) {
      Module.korvPage.status(name + " is too large to share as a link (" + (fragment.length >> 10) +
                             " K characters; at most " + (largestFragment >> 10) + " K).", true);
      return null;
    }
    const link = location.origin + location.pathname + "#" + fragment;
    box.value = link;
    box.style.display = "inline-block";
    box.select();
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch (e) { /* not allowed here: the box holds it */ }
    Module.korvPage.status("A link to " + name + " (" + (link.length >> 10) + " K characters)" +
                           (copied ? " is copied." : " is in the box beside the button: copy it from there."));
    return link;
  }

  // A link opened in this page's tab changes only the fragment: start again to take it.
  window.addEventListener("hashchange", () => {
    if (/(^#|&)deflate=/.test(location.hash)) location.reload();
  });
  document.getElementById("shareLink").addEventListener("focus", (e) => e.target.select());
  document.getElementById("sharePic").onclick = () => { share(); };
  Module.korvLink = { encode, decode, share, largestFragment, largestPicture };
})();
