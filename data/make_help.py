#!/usr/bin/env python3
"""Writes the help file VANTORL.HLP from the page texts below.

The help file is a DOS text file of 79-character lines ended by CR LF, read by the
program as fixed records of 81 bytes (record n is line n).  Records 1 and 2 hold the
index: 4-character cells "NNN " (39 of them) spread over the 79 characters of record 1
and the first 76 of record 2; cell t names the record after which the first page of
topic t starts.  Every page is 24 lines.

Topics 0..17 can be paged through with PgUp and PgDn: their pages follow each other
from record 3 on, and cell 18 holds the record before the last of those pages, the
furthest start that paging reaches (one more PgDn goes back to the first page).
Topics 19..22 are screens of their own (set-up screen, printer page, closing screen,
leaving for DOS); they come after and are never reached by paging.

The text is written in code page 850, the character set of the program's screen font.
On a colour screen the viewer colours characters above 128 (the box lines) blue and
every "<...>" (a key name) brown; a "<" must therefore always be closed by a ">" on the
same line.

Usage: make_help.py [OUTPUT]   (default: VANTORL.HLP beside this script)
"""

import os
import sys

WIDTH = 79
PAGE = 24
BODY = PAGE - 2  # a title line and a closing rule around each page's text

# ---------------------------------------------------------------------------------------
# The pageable topics: topic number, title, pages (each up to BODY lines).

MAIN_1 = """\
KORVANTELIX is a drawing program for the CGA screen: 320 x 200 pixels in four
colours or 640 x 200 in two. Everything is done from the keyboard; a mouse or a
joystick can move the cursor as well.

The picture fills pixel rows 0-191. The bottom line shows, from the left, the
cursor position, distance and angle from the mark, then the prompt line where
every question is asked, then the line width, step and colours.

How a command works
  1. A function key <F1>..<F8> opens a command group. Its title appears on the
     prompt line; with the menu box on, its entries are listed at the top left.
  2. Type the letter of a command, or walk through the entries and their Shift,
     Ctrl and Alt variants with the cursor keys and press <Enter>.
  3. A tool that needs more points waits for them: move the cursor (a rubber-
     band preview follows it) and press <Enter> for each point. A pending tool
     also finishes with its own function key.
  4. Then the bottom line asks whether to keep the result: <n> throws it away,
     any other key keeps it. (The key mode of the set-up screen can keep every
     result without asking.)

Turn the page with <PgDn> for the keys of the main loop."""

MAIN_2 = """\
Keys of the main loop (1): the cursor
 ┌───────────────────────┬────────────────────────────────────────────────────┐
 │ cursor pad            │ move one step; a held key speeds up                │
 │ <+> <->               │ step one pixel larger / smaller                    │
 │ <F9> or <Tab>         │ step 1, or back to the step set with + and -       │
 │ <i>                   │ vertical step full or half                         │
 │ <q>                   │ steady cursor: no speeding up                      │
 │ <_>                   │ screen edges wrap around or stop the cursor        │
 │ <m>  <M>              │ set the mark / go to the mark                      │
 │ <C>                   │ back to the first point of the last tool           │
 │ <[> <]>   <{> <}>     │ swing round the mark by the step in degrees / 90   │
 │ <x>                   │ type coordinates to go to                          │
 │ <Ctrl-X>              │ the cursor becomes the origin of the coordinates   │
 │ <Alt-M>               │ scale: say how long the distance from the mark is  │
 │ <Alt-Q>               │ coordinates on the bottom line off / on            │
 │ <Alt-C>               │ cursor shape: dot, arrow, cross hair               │
 │ <Ctrl-Enter>          │ store the position (then <Alt-1>..<Alt-0>)         │
 │ <Alt-1>..<Alt-0>      │ go to a stored position                            │
 │ <1>..<9>              │ nudge the pending first point like a keypad        │
 │ <Ctrl-Left/Right>     │ jump to the previous / next grid line              │
 │ <j>                   │ speed of the mouse or joystick                     │
 └───────────────────────┴────────────────────────────────────────────────────┘"""

MAIN_3 = """\
Keys of the main loop (2): commands
 ┌───────────────────────┬────────────────────────────────────────────────────┐
 │ <F1>..<F8>            │ command groups (each has its own help page)        │
 │ <F10>  <Shift-F10>    │ next drawing colour / colours back to 0, then next │
 │ <Alt-F10>             │ next second colour (borders, erasing, fills)       │
 │ <Space> or </>        │ ask a group number: 1-10 = F1-F10, 11 cursor keys, │
 │                       │ 12 view and colours, 13 more keys                  │
 │ <Enter>               │ run the last group again (or repeat the last fill) │
 │ <Esc> or <n>          │ cancel what is pending, back to the kept picture   │
 │ <r>                   │ back to the kept picture                           │
 │ <k>                   │ keep the screen as it is now, the tool goes on     │
 │ <w>  <b>              │ line width / second colour                         │
 │ <P>                   │ pin a text on the prompt line                      │
 │ <H>  <?>              │ menu box on / off; <?> with the box on: this help  │
 │ <Shift-Tab>           │ switch between 320 and 640 pixels across           │
 │ <Alt-V>               │ height of the drawing area                         │
 │ <Alt-T>  <Alt-D>      │ show the time / the date on the picture            │
 │ <Alt-K>               │ macros: record and play keys                       │
 │ <Ctrl-S>              │ set-up screen                                      │
 │ <Ctrl-PgDn>           │ work mode 1, 2, 3 in turn (<Ctrl-PgUp> goes back)  │
 │ <Ctrl-Home>           │ map of the big picture                             │
 └───────────────────────┴────────────────────────────────────────────────────┘"""

MAIN_4 = """\
Work modes, the kept picture and backups
  Every finished command that you keep becomes the kept picture (the reference
  copy). Cancelling, <r> and the tools' previews all go back to it, so nothing
  is changed for good until you keep it. After the number of kept commands set
  on the set-up screen, the picture is also written as a backup file.

  Work mode 1 (the start): the picture can be a big picture of 16 x 16 tiles,
  8 screens across and down, with up to 64 layers; the status line shows page
  and layer.  Work mode 2: one screen, kept whole.  Work mode 3: the drawing is
  one object, kept as the current block.
  <s> shows the kept picture until you press a key (<S> with the overlays);
  <u> and <U> put it back, keep it anew and write the backup at once.

The menu box and the overview box
  With the menu box on and no group open, the box lists the first entry of each
  function key. Move the cursor into the box and press <Enter> to open the
  group on that row.

Typing numbers and names
  Questions show their default in [ ]; <Enter> takes it, <Esc> cancels the
  whole command. A file name without a drive or an extension gets the current
  path and the usual extension for that kind of file."""

MAIN_5 = """\
Undo history, and where the pictures are
  Beyond the kept picture, the program remembers the pictures that each kept
  command, each opened picture and each whole-screen change replaced:
 ┌───────────────────────┬────────────────────────────────────────────────────┐
 │ <Alt-->               │ one step back: the picture before the last change  │
 │ <Alt-=>               │ one step forward again                             │
 └───────────────────────┴────────────────────────────────────────────────────┘
  The bottom line shows the step, e.g. "undo 3 of 17". A step sets the kept
  picture too, so <Esc>, <r> and the keep question work on it as before. A new
  kept command after steps back forgets the steps that were undone. Each work
  mode, and each page and layer of a big picture, has its own history; the
  oldest steps go when it grows past its memory (--undo-memory). It is kept
  beside the backups and comes back at the next start.

  B: is the drive the pictures are saved on. A new home puts it in the
  desktop's pictures folder, as Pictures/KORVANTELIX; C: (this help, the
  message file, the settings) and A: stay in ~/.local/share/korvantelix.
  korvantelix --help says how to put the drives elsewhere.

  A window closed without saving keeps its picture as C:RECOVER.PIC; the next
  start offers to open it. Declined, or opened and saved, it is removed."""

F1_1 = """\
F1 reshapes a rectangle of the picture, or the whole drawing area.

Rotate and zoom use a pivot: press the key with the cursor at the pivot, then
<Enter> at one corner of the rectangle and <Enter> at the other corner, and
answer the questions on the bottom line.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <r>          │ rotate copies of the drawing colour's pixels: erase the    │
 │              │ original?, how many copies, the angle between them         │
 │ <Alt-R>      │ rotate, in all colours                                     │
 │ <z>  <Alt-Z> │ zoom copies, drawing colour / all colours (factor; F at    │
 │              │ the factor question drags the size with the cursor)        │
 │ <R>          │ a solid of revolution turned about the pivot               │
 │ <a>  <A>     │ the last rotate or zoom again, new numbers (A: with angle) │
 │ <Ctrl-A>     │ again, switching drawing colour only / all colours         │
 │ <Alt-A>      │ again, switching between rotate and zoom                   │
 └──────────────┴────────────────────────────────────────────────────────────┘

Type a blank or / at the factor question to be asked for a divisor instead:
2 then gives half the size. Each copy is turned further by the angle.

More F1 keys on the next page."""

F1_2 = """\
F1 on the whole picture, mirrors, bends and measurements
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <Ctrl-R>     │ quarter turn of the whole drawing area                     │
 │ <m>  <M>     │ mirror a rectangle / flip the whole picture                │
 │ <f>  <F>     │ flatten (tilt) a rectangle / the whole area                │
 │ <s>  <S>     │ shift lines (bend) of a rectangle / of the whole area      │
 │ <Alt-S>      │ bend a rectangle, asking for the power of the bend         │
 │ <Ctrl-S>     │ bend the whole area, asking for the power                  │
 │ <Z>          │ zoom the whole drawing area in or out                      │
 │ <v> <V>      │ vary colours: XOR the picture with 255 / 85                │
 │ <Ctrl-V>     │ XOR the picture with 170                                   │
 │ <Alt-V>      │ XOR the picture with a value you type                      │
 │ <c> <Alt-C>  │ area and centre of gravity of one colour / weighted        │
 │ <Ctrl-Z>     │ pixel editor: a magnified window you colour cell by cell   │
 └──────────────┴────────────────────────────────────────────────────────────┘

Keys for a rectangle: press the key at one corner and <Enter> at the other.
The area measurement moves the cursor to the centre of gravity and shows the
result in your units on the bottom line."""

F2 = """\
F2 draws boxes, dot grids, polygons, outlines and arrowheads.
Press the key at the first corner (or the centre), move the cursor and press
<Enter> at the second point; the preview shows what Enter will draw.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <r>          │ rectangle, drawn with the line width                       │
 │ <R>          │ rectangle merged with what is under it                     │
 │ <Alt-R>      │ filled box                                                 │
 │ <p>          │ regular polygon: asks the number of sides; from the centre │
 │              │ to a corner                                                │
 │ <s>  <S>     │ spaced dots over the rectangle (S: merged); after Enter    │
 │              │ choose the spacing                                         │
 │ <o>          │ outline round the shapes inside the rectangle              │
 │ <a>          │ arrowhead with its tip at the cursor: choose a direction,  │
 │              │ then make it bigger or smaller, turn it, keep or drop it   │
 │ <Alt-A>      │ filled arrowhead                                           │
 └──────────────┴────────────────────────────────────────────────────────────┘
After an arrowhead every <Enter> in the main loop draws another one of the same
kind at the cursor, until <Esc>.

The line width (<w> in the main loop) makes thick frames that grow outwards.
Merged figures are drawn on a clear screen and laid over the picture with OR,
so nothing under them is erased."""

F3 = """\
F3 draws circles, ellipses, arcs, fillets and curves.
Press the key at the centre, move the cursor out to the size you want and press
<Enter>; arcs take one more Enter for the end angle.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <c>          │ circle round the first point                               │
 │ <Ctrl-C>     │ centre lines of a circle, instead of the circle            │
 │ <e>          │ ellipse: the cursor sets width and height                  │
 │ <Ctrl-E>     │ centre lines of an ellipse                                 │
 │ <a>          │ arc: Enter at the start, Enter at the end                  │
 │ <A>          │ pie slice                                                  │
 │ <f>          │ fillet: round the corner inside the rectangle              │
 │ <r>          │ rose: a many-leaved flower round the first point           │
 │ <s>          │ spiral out from the first point                            │
 │ <t>          │ sine wave from the first point to the second               │
 │ <b>          │ b-spline: <Enter> adds a control point, <Backspace> takes  │
 │              │ the last one back, <F3> draws the smooth curve             │
 └──────────────┴────────────────────────────────────────────────────────────┘

The measurements on the bottom line (distance and angle from the mark) are the
radius and the angle of the figure being built. <1>..<9> nudge the centre one
step while the preview is shown."""

F4 = """\
F4 changes pixels one at a time: dots, fades and smears.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <d>          │ dense dots: a lattice of dots in the drawing colour filling│
 │              │ the region round the cursor up to the drawing colour       │
 │ <m>  <l>     │ medium and loose dots                                      │
 │ <c>          │ custom dots: you type the spacing                          │
 │ <s>          │ spotlight: erase more and more pixels of the drawing colour│
 │              │ the further they are from the centre. Press s at the       │
 │              │ centre, Enter at one corner, Enter at the other            │
 │ <Alt-S>      │ spotlight over pixels of any colour                        │
 │ <f>          │ fade: erase a share of the drawing colour in a rectangle   │
 │ <Alt-F>      │ fade pixels of any colour                                  │
 │ <Ctrl-F>     │ smear: fill the background gaps of each row with the       │
 │              │ nearest colour from the sides                              │
 └──────────────┴────────────────────────────────────────────────────────────┘

Erasing here means painting with the second colour (<b> in the main loop),
which these tools take as the background. Fades use random numbers, so two
runs give different grains. Long runs stop with <Esc>."""

F5 = """\
F5 fills areas and changes colours.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <p>          │ paint fill round the cursor up to a border colour          │
 │ <P>          │ paint fill; every later <Enter> fills again at the cursor  │
 │ <Alt-P>      │ pattern fill: choose one of 16 two-colour patterns         │
 │ <f>          │ fill with a tile from the tile sheet                       │
 │ <Alt-F>      │ load a new tile sheet, then fill with a tile               │
 │ <b>          │ background (320 pixels): 0-15, +16 brighter drawing colours│
 │ <m>          │ mottle: a colour in a rectangle becomes a pattern          │
 │ <M>          │ the same over the whole picture                            │
 │ <Alt-M>      │ a pattern in a rectangle becomes another pattern           │
 │ <Enter>      │ the same over the whole picture                            │
 │ <c>          │ colour set: the next palette; on the 640-pixel screen the  │
 │              │ next ink colour                                            │
 │ <C>          │ composite: colours for a composite monitor                 │
 │ <Alt-C>      │ colour burst on or off (640-pixel screen)                  │
 │ <s>          │ keep only the drawing colour, the rest becomes the second  │
 │ <S>  <Ctrl-S>│ swap colours 1, 2, 3 in turn / all four in turn            │
 └──────────────┴────────────────────────────────────────────────────────────┘
Pattern and tile fills work in work modes 1 and 2. After a fill every <Enter>
in the main loop repeats it at the cursor with the same colours, until <Esc> or
until F5 is opened again."""

F6_1 = """\
F6 records shapes (lists of points) and places text.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <d>          │ a new shape of dots                                        │
 │ <l>          │ a new shape of lines; <Space> lifts the pen                │
 │ <s>          │ a new star: every new point is joined to the same point    │
 │ <p>          │ parallels: each new line runs parallel to the one before   │
 │ <D><L><S><P> │ go on with the last shape in that way                      │
 │ <c>          │ crayon freehand: the line follows the cursor; <Space>      │
 │              │ pauses, <Enter> goes on, <Enter> again ends                │
 │ <e>          │ end the shape                                              │
 │ <E>  <Ctrl-E>│ end the shape and save it / save the last shape            │
 │ <o>  <O>     │ open a shape file / draw the last shape again, scaled and  │
 │              │ turned as you choose, then stamp it or carry it as a block │
 └──────────────┴────────────────────────────────────────────────────────────┘

While a shape is recorded, <Enter> adds the cursor point and <Backspace> takes
the last point back. Each point keeps its own colour and line width, so you can
change them on the way. A shape holds up to 199 points.

Text keys are on the next page."""

F6_2 = """\
F6 text
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <t>          │ type a line of text at the cursor's character cell         │
 │ <T>          │ aligned text: left, right, centred, upward, downward, or a │
 │              │ text file listed from the cursor (its own menu)            │
 │ <Ctrl-T>     │ text taken as a block you can carry and stamp              │
 │ <Alt-T>      │ text in a font from a font file, carried as a block        │
 └──────────────┴────────────────────────────────────────────────────────────┘

The text appears in the picture as you type. <Enter> on an empty line uses the
last text again.

In the alignment menu the capital letters L, R and C also scroll the screen up
one text row after the line, so that lines can be stacked."""

F7_1 = """\
F7 works with the block: a rectangle of the picture you carry with the cursor.
Mark a rectangle with the key at one corner and <Enter> at the other.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <c>          │ copy the rectangle into the block                          │
 │ <C>          │ copy it and save it as a block file                        │
 │ <e>          │ erase: the rectangle is cut out (colour 0)                 │
 │ <E>          │ erase and carry the cut block                              │
 │ <Alt-E>      │ fill the rectangle with the second colour                  │
 │ <Ctrl-E>     │ circle eraser: a round hole of colour 0                    │
 │ <o>  <O>     │ open a block file / open it and place it at the cursor     │
 │ <a>          │ attach the block to the cursor                             │
 │ <A>          │ attach, swapping with the spare block at every step        │
 │ <Alt-A>      │ carry it opaque, hiding what is under it                   │
 │ <Ctrl-C>     │ take the area under the carried block as the new block     │
 │ <m>          │ merge once at the cursor and end                           │
 │ <s>  <r>     │ stamp a trail at every step / in block-sized steps         │
 │ <l>  <Alt-L> │ open / close a gap of step rows at the cursor row          │
 └──────────────┴────────────────────────────────────────────────────────────┘

How the block meets the picture: small letters XOR, capitals OR, Ctrl-letters
(and Enter) AND, Alt-letters replace (opaque). So <s> <S> <Ctrl-S> <Alt-S>
stamp a trail in these four ways, <r> <R> <Ctrl-R> <Alt-R> in block steps."""

F7_2 = """\
Carrying a block
  While the block moves with the cursor:
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <Enter>      │ the block menu: <m> <M> <Enter> <Alt-M> place the block    │
 │ <k>          │ keep the screen, then step the block up and left           │
 │ <C>  <c>     │ centre the block across / down the screen                  │
 │ <Ctrl-A>     │ make the block frame larger by the step                    │
 │ <z>          │ stamp zoom: scale the block image itself                   │
 │ <v>          │ invert the block's colours                                 │
 │ <Space> </>  │ swap with the spare block                                  │
 └──────────────┴────────────────────────────────────────────────────────────┘

The program keeps two blocks: the current one and the spare. A new capture
keeps the old block as the spare when there is room for both.

Block files come in four kinds, told apart by the extension: a block image, a
block read as a memory image, a font glyph (saved with the font extension, it
asks which key the glyph is for) and a BASIC program text."""

F8_1 = """\
F8 files: pictures, backups, printing and leaving.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <d>          │ directory: type a path (=A: makes it the current path)     │
 │ <o>          │ open a picture                                             │
 │ <O>          │ browse the pictures of the current path: cursor keys step, │
 │              │ <Enter> takes the picture, <Esc> goes back                 │
 │ <Ctrl-O>     │ open with the automatic backups off                        │
 │ <Alt-O>      │ open and reveal it: dissolve, down, up, right or left      │
 │ <s>          │ save the picture                                           │
 │ <f>          │ fresh start: a new empty picture                           │
 │ <F>          │ fresh start keeping the tiles of the big picture           │
 │ <Alt-F>      │ blank the screen with a reveal effect                      │
 │ <p>          │ print the screen as dot graphics                           │
 │ <P>          │ print the screen as characters                             │
 │ <Ctrl-P>     │ print a rectangle as characters; Enter prints again        │
 │ <w>  <W>     │ wind back: load backup 1 / backup 2                        │
 │ <k>  <K>     │ kill (delete) files / rename a file                        │
 │ <e>          │ end the program (asks first)                               │
 │ <Ctrl-E>     │ end at once                                                │
 │ <Alt-E>      │ leave for DOS commands and come back                       │
 └──────────────┴────────────────────────────────────────────────────────────┘"""

F8_2 = """\
About picture files
  A picture file is the whole 16 KB screen memory. The program also stores its
  settings in the bytes the display does not show (colours, mode, the picture's
  links and the view of a big picture), so the picture comes back as it was.
  A big picture carries its tiles in the same file.

  File names: up to 8 letters, a dot and 3 letters. A name typed without a
  drive or a directory is taken from the current path; without an extension it
  gets the usual one for that kind of file. <Esc> at a file question cancels.

Backups
  After the number of kept commands set on the set-up screen (<Ctrl-S>) the
  picture is written to the work drive: as backup 1 in work mode 1, as backup 2
  in work mode 2. <w> or <W> in this menu bring them back.

Printing
  The printer type of the set-up screen chooses how: type 1 prints dot graphics
  itself, other types use the printer's own print-screen. Character printing
  uses the printer table (item 12 of the set-up screen). <Esc> between lines
  stops a print."""

F9 = """\
F9 toggles the step of the cursor keys.
  When the step is 1, <F9> (or <Tab>) sets it to the last step you made with
  <+> or <-> (8 at the start); otherwise it sets it back to 1. The vertical
  step follows, divided by the aspect ratio.

  <Shift-F9> sets the step to 2 first and then toggles, so the step becomes 1.

  The step is shown in the bottom line; it is underlined when the screen edges
  stop the cursor instead of wrapping it round (key <_>)."""

F10 = """\
F10 steps to the next drawing colour.
  On the 320-pixel screen the colours run 0, 1, 2, 3 and round again; on the
  640-pixel screen 0 and 1. The two swatches at the right end of the bottom
  line show the drawing colour and the second colour.

  <Shift-F10> sets both colours to 0 and then steps, so you draw in colour 1.
  <Alt-F10> steps the second colour (borders of fills, erasing, merging).
  <b> in the main loop asks for the second colour as a number.

  Which colours you see depends on the palette and background (F5 c and b)."""

G11 = """\
11: cursor and marks (type 11 at the Space question)
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <m>          │ set the mark: distances and angles are measured from it    │
 │ <M>          │ go to the mark                                             │
 │ <Alt-M>      │ set the scale: type how long the distance to the mark is   │
 │ <q>          │ quiet cursor: no speeding up when a key is held            │
 │ <Alt-Q>      │ coordinates on the bottom line off / on                    │
 │ <j>          │ speed of the mouse or joystick (1 to 5000)                 │
 │ <J>          │ links: send the cursor to a link's corner                  │
 │ <+>  <->     │ bigger / smaller step                                      │
 │ <_>          │ the screen edges wrap round or stop the cursor             │
 │ <[>  <]>     │ swing round the mark by minus / plus the step, in degrees  │
 └──────────────┴────────────────────────────────────────────────────────────┘

The same keys work in the main loop without the menu."""

G12 = """\
12: view and colours (type 12 at the Space question)
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <g>          │ grid of dots (g again hides it)                            │
 │ <Ctrl-G>     │ grid of XOR lines        <Alt-G>  grid of solid lines      │
 │ <w>          │ width of line for frames, curves and the pen               │
 │ <b>          │ back colour: the second colour                             │
 │ <s>  <S>     │ see the kept copy until a key (S: with the overlays)       │
 │ <Ctrl-S>     │ set-up screen                                              │
 │ <u>  <U>     │ update the backup now (U: the whole screen, work mode 2)   │
 │ <(>  <)>     │ move the picture on the monitor left / right               │
 │ <$>          │ aspect: 1.2 draws round circles (2.4 at 640 pixels across) │
 └──────────────┴────────────────────────────────────────────────────────────┘

The grid spacing is in your units; the grid stays lined up over the pages of a
big picture. <Ctrl-Left> and <Ctrl-Right> jump from grid line to grid line."""

G13 = """\
13: more keys (type 13 at the Space question)
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <r>          │ revert: back to the kept picture                           │
 │ <Ctrl-R>     │ to the 320-pixel screen (from the 640 screen)              │
 │ <Alt-R>      │ to the 640-pixel screen (from the 320 screen)              │
 │ <l>          │ layers: show the other visible layers or not (work mode 1) │
 │ <L>          │ list the layers                                            │
 │ <Ctrl-L>     │ a new layer                                                │
 │ <Alt-L>      │ hide the other layers                                      │
 │ <{>  <}>     │ swing round the mark by 90 degrees back / on               │
 └──────────────┴────────────────────────────────────────────────────────────┘

<Shift-Tab> switches the screen either way. The picture's bytes are shown in
the other mode's packing, and all positions keep their meaning.

Layer states: A the active layer (drawn on), V visible by XOR, W visible by OR,
H hidden. <Alt-J> jumps to the layer of the ink near the cursor."""

MACROS = """\
Macros (<Alt-K>) record what you type and play it back.
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <c>          │ capture keys: record everything you type into a macro file │
 │ <r>          │ run a macro file                                           │
 │ <e>  <Enter> │ end the macro: stop recording or playing                   │
 │ <f>          │ choose the function-key table file                         │
 │ <t>          │ tie a link: Enter at the opposite corner ties the rectangle│
 │              │ to a picture, a block or a macro                           │
 └──────────────┴────────────────────────────────────────────────────────────┘

A macro file is plain text, one key or answer a line, and can be written by
hand. <Shift-F1>..<Alt-F9> play the macros named in the function-key table.

<Alt-P> makes a pause; a long command stops with <Esc>.
A command file named on the command line plays when the program starts."""

TEXT_ALIGN = """\
Text alignment (F6 T)
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <Enter>      │ centred in the row of the cursor                           │
 │ <l>  <L>     │ starting at the left edge (L: then scroll up one row)      │
 │ <r>  <R>     │ ending at the right edge (R: then scroll up one row)       │
 │ <c>  <C>     │ centred (C: then scroll up one row)                        │
 │ <u>          │ upward, one character above the other                      │
 │ <d>          │ downward                                                   │
 │ <a>  <A>     │ add a text file from the cursor: 23 lines / the whole file │
 └──────────────┴────────────────────────────────────────────────────────────┘"""

ARROWHEAD = """\
Arrowhead direction (F2 a and Alt-A)
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <Enter> <u>  │ pointing up                                                │
 │ <d>          │ down                                                       │
 │ <l>  <r>     │ left / right                                               │
 │ <e>  <f>     │ up right / down right                                      │
 │ <g>  <h>     │ down left / up left                                        │
 └──────────────┴────────────────────────────────────────────────────────────┘

The tip is at the cursor. Then the bottom line offers: keep, drop, bigger,
smaller, 5 degrees back, 5 degrees on, 90 back, 90 on, and stamp."""

DOT_SPACING = """\
Dot spacing (F2 s and S)
 ┌──────────────┬────────────────────────────────────────────────────────────┐
 │ <d>          │ dense: a dot every 2 pixels                                │
 │ <m>          │ medium: every 4 pixels                                     │
 │ <l>  <Enter> │ loose: every 6 pixels                                      │
 │ <c>          │ custom: type the spacing                                   │
 └──────────────┴────────────────────────────────────────────────────────────┘"""

TOPICS = [
    (0, "KORVANTELIX help", [MAIN_1, MAIN_2, MAIN_3, MAIN_4, MAIN_5]),
    (1, "F1 Reshape", [F1_1, F1_2]),
    (2, "F2 Boxes", [F2]),
    (3, "F3 Curves", [F3]),
    (4, "F4 Textures", [F4]),
    (5, "F5 Fills and colours", [F5]),
    (6, "F6 Shapes and text", [F6_1, F6_2]),
    (7, "F7 Blocks", [F7_1, F7_2]),
    (8, "F8 Files", [F8_1, F8_2]),
    (9, "F9 Step", [F9]),
    (10, "F10 Colour", [F10]),
    (11, "11 Cursor", [G11]),
    (12, "12 View", [G12]),
    (13, "13 More keys", [G13]),
    (14, "Macros", [MACROS]),
    (15, "Text alignment", [TEXT_ALIGN]),
    (16, "Arrowheads", [ARROWHEAD]),
    (17, "Dot spacing", [DOT_SPACING]),
]

# ---------------------------------------------------------------------------------------
# The screens: 24 lines each, laid out for the rows and columns where the program
# prints over them.  Row 1 of the set-up and closing screens takes the title banner,
# row 2 of the set-up screen its first-run line.

SETUP_SCREEN = """\


 Setting                                                 │ Value
  1 Menu box at the top left: 0 off, 1 widest..12 narrow │
  2 Aspect: 1.2 = round circles (2.4 at 640 pixels) .....│
  3 Backup after this many kept commands (0 never) ......│
  4 Work drive for backups, tiles and layers ............│
  5 Drive and folder where your files are kept ..........│
  6 Up/down divisor: 2 halves steps, circle heights (i) .│
  7 Screen width in your own units (0: count pixels) ....│
  8 Keep question: 0 asked, 1 not; +2 menu waits Enter ..│
  9 Cursor shape: 0 dot, 1 arrow, 2 cross hair ..........│
 10 Dot graphics: passes over each printed row ..........│
 11 Dot graphics: line spacing sent to the printer ......│
 12 Printer: 0 none, 1 dot graphics; the printer record .│
 ────────────────────────────────────────────────────────┴─────────────────────
 Type a new value and <Enter>; <Enter> alone keeps it and goes to the next one.
 Circles look round on a 4:3 screen with aspect 1.2 on the 320-pixel screen
 and 2.4 on the 640-pixel one; 1 makes them taller than wide.
 <Ctrl-S>  keep the values shown: save them and go on (also on a first run)
 <Ctrl-R>  read the saved settings again
 <Esc>     go on without saving (the set-up screen comes back at the next start
           until the settings are saved with <Ctrl-S>)
"""

PRINTER_PAGE = """\
 Printer table                                            Printer page
 ─────────────────────────────────────────┬────────────────────────────────────
 Setting                                  │ Value
 Record number (1..18, 0 stays here) .....│
 Printer name ............................│
 Characters a line at the plain pitch ....│
 Codes for 120 characters a line .........│
 Codes for 96 characters a line ..........│
 Codes for 80 characters a line ..........│
 ─────────────────────────────────────────┴────────────────────────────────────
 Printers in the table:










 Codes are the numbers of the characters, separated by blanks (27 64 is Esc @).
 <Enter> takes a value, <Ctrl-S> saves this record, <Esc> back without saving.
"""

def boxed(lines):
    """A double frame round the lines, indented by one column."""
    inner = WIDTH - 3
    rows = [" ╔" + "═" * inner + "╗"]
    rows += [" ║" + ("   " + line).ljust(inner) + "║" for line in lines]
    return "\n".join(rows + [" ╚" + "═" * inner + "╝"])


CLOSING_SCREEN = "\n" + boxed([
    "",
    "Thank you for drawing with KORVANTELIX.",
    "",
    "Your pictures stay where you saved them; the last picture you kept is",
    "also in the backup files on the work drive.",
    "",
    "Next time: <F1>..<F8> open the command groups, <H> shows the menu box,",
    "and <?> with the box shown opens the help pages.",
    "",
    "Press any key to leave.",
    "",
])

LEAVE_FOR_DOS = """\
 Leaving for DOS
 ──────────────────────────────────────────────────────────────────────────────
 Type the DOS commands to run, one a line; an empty line ends the list. The
 program then stops, the commands run, and KORVANTELIX starts again with the
 picture you had (it was saved as the backup).

"""

SCREENS = [
    (19, SETUP_SCREEN),
    (20, PRINTER_PAGE),
    (21, CLOSING_SCREEN),
    (22, LEAVE_FOR_DOS),
]

INDEX_CELLS = 39  # 155 characters of index: 38 cells of four and one of three


PROBLEMS = []


def fit(line, where):
    if len(line) > WIDTH:
        PROBLEMS.append(f"{where}: line longer than {WIDTH}: {line!r}")
    return line[:WIDTH].ljust(WIDTH)


def lines_of(text, limit, where):
    lines = text.split("\n")
    if len(lines) > limit:
        PROBLEMS.append(f"{where}: {len(lines)} lines, at most {limit}")
        lines = lines[:limit]
    return [fit(line, where) for line in lines] + [" " * WIDTH] * (limit - len(lines))


def title_line(title, page, pages):
    left = "══ " + title + " "
    right = f" page {page} of {pages} ══" if pages > 1 else ""
    return left + "═" * (WIDTH - len(left) - len(right)) + right


def topic_pages(topic, title, pages):
    out = []
    for i, text in enumerate(pages, 1):
        out.append(fit(title_line(title, i, len(pages)), title))
        out += lines_of(text, BODY, f"topic {topic} page {i}")
        out.append("─" * WIDTH)
    return out


def build():
    starts = {}
    body = []
    record = 2  # the records before the next page
    for topic, title, pages in TOPICS:
        starts[topic] = record
        lines = topic_pages(topic, title, pages)
        body += lines
        record += len(lines)
    starts[18] = record - PAGE - 1  # one before the last pageable page's start
    for topic, text in SCREENS:
        starts[topic] = record
        body += lines_of(text.rstrip("\n"), PAGE, f"screen {topic}")
        record += PAGE
    index = "".join(f"{starts.get(t, 0):03d} " for t in range(INDEX_CELLS))
    records = [index[:WIDTH], index[WIDTH:WIDTH + 76].ljust(WIDTH)] + body
    return "".join(line + "\r\n" for line in records).encode("cp850")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "VANTORL.HLP")
    data = build()
    if PROBLEMS:
        sys.exit("\n".join(PROBLEMS))
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
