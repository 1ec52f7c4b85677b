#!/usr/bin/python3
"""Draws the installer window's PNG images into res/.

    /usr/bin/python3 res/draw_images.py [output folder]

Each image is drawn for three scales: at its size on a 96-DPI screen ("banner.png") and at 1.5
and 2 times that size for scaled screens ("banner@150.png", "banner@200.png"), each from the
shapes themselves, not enlarged from the smaller one, so edges stay one screen pixel sharp. A
length L of the 96-DPI image becomes round(L x scale) pixels, halves rounded up, as the window
rounds its own sizes; a strip of frames or slices is that many whole frames side by side.

Needs Pillow (Debian: python3-pil, installed by scripts/install-deps) and the WenQuanYi Micro Hei
font (fonts-wqy-microhei) for the product name on the banner. The committed PNGs are this
script's output; the build only embeds them, so nobody needs Python to build the installer.

Every shape is drawn at SS times the final size and reduced with premultiplied alpha, which gives
clean anti-aliased edges at the small sizes the toolkit draws them (13-pixel check boxes,
16-pixel icons). Multi-frame strips are drawn one frame at a time so frames never bleed into
their neighbours when the toolkit cuts them apart.

All colours share one accent, the blue of the edit's selection highlight (#2C8CD2), with a
lighter hover and a darker pressed shade; disabled frames are neutral grey.
"""
import math
import sys
from pathlib import Path

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont
except ImportError:  # pragma: no cover - tells the developer what to install
    sys.exit("Pillow is missing: run scripts/install-deps (Debian package python3-pil) "
             "and start this script with /usr/bin/python3")

SS = 8  # supersampling factor
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# The accent family, RGB.
ACCENT = (0x2C, 0x8C, 0xD2)
ACCENT_LIGHT = (0x45, 0xA2, 0xE6)
ACCENT_DARK = (0x1B, 0x6F, 0xB3)
GREY_FILL = (0xE4, 0xE6, 0xE9)
GREY_BORDER = (0xD2, 0xD5, 0xD9)
GREY_GLYPH = (0xA8, 0xB0, 0xBA)

NORMAL, HOVER, PRESSED, DISABLED = range(4)

# The scale the images are being drawn for: 1 (96 DPI), 1.5 or 2. Set by main().
SCALE = 1


def px(length):
    """A 96-DPI length in pixels at SCALE, halves rounded up (as the window's MulDiv does)."""
    return math.floor(length * SCALE + 0.5)


def unit():
    """Supersampled canvas pixels per 96-DPI pixel."""
    return SS * SCALE


# ---------------------------------------------------------------------------------------------
# Helpers

def canvas(w, h, colour=(0, 0, 0, 0), size=None):
    """A supersampled transparent canvas for a w x h image (96-DPI lengths), or for one of
    size pixels at SCALE."""
    fw, fh = size or (px(w), px(h))
    return Image.new("RGBA", (fw * SS, fh * SS), colour)


def reduce(img, w=None, h=None):
    """Back to the final size, averaging in premultiplied alpha so edges keep their colour."""
    return img.convert("RGBa").resize((img.width // SS, img.height // SS), Image.BOX).convert("RGBA")


def rgba(rgb, a=255):
    return tuple(rgb) + (a,)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_gradient(w, h, stops):
    """RGBA image of w x h whose rows run through the (position, rgba) stops."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        t = y / max(h - 1, 1)
        for i in range(len(stops) - 1):
            p0, c0 = stops[i]
            p1, c1 = stops[i + 1]
            if p0 <= t <= p1:
                c = mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0)
                break
        else:
            c = stops[-1][1]
        for x in range(w):
            px[x, y] = c
    return img


def diagonal_gradient(w, h, start, end):
    """Opaque w x h gradient from start (top left) to end (bottom right), computed on a coarse
    grid and smoothed up, which is indistinguishable from per-pixel work and much faster."""
    gw, gh = 116, 58
    g = Image.new("RGBA", (gw, gh))
    px = g.load()
    dx, dy = 1.0, 0.55  # slightly steeper than the diagonal: light comes from the lower right
    norm = (gw - 1) * dx + (gh - 1) * dy
    for y in range(gh):
        for x in range(gw):
            t = (x * dx + y * dy) / norm
            px[x, y] = rgba(mix(start, end, t * t * (3 - 2 * t)))
    return g.resize((w, h), Image.BICUBIC)


def rounded_mask(size, box, radius):
    """L mask with a filled rounded rectangle; box and radius in supersampled pixels."""
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def fill_masked(img, mask, fill):
    """Composites a colour or an image through a mask onto img."""
    layer = fill if isinstance(fill, Image.Image) else Image.new("RGBA", img.size, fill)
    img.alpha_composite(Image.composite(layer, Image.new("RGBA", img.size, (0, 0, 0, 0)), mask))


def strip(frames):
    """Puts equally sized frames side by side."""
    w, h = frames[0].size
    out = Image.new("RGBA", (w * len(frames), h), (0, 0, 0, 0))
    for i, f in enumerate(frames):
        out.paste(f, (i * w, 0))
    return out


def bordered_box(w, h, radius, border, fill, border_width=1.0, size=None):
    """A w x h rounded box with a hairline border; fill may be a colour or a gradient image.
    The border is whole screen pixels wide at every scale."""
    img = canvas(w, h, size=size)
    cw, ch = img.size
    r = radius * unit()
    outer = rounded_mask(img.size, (0, 0, cw - 1, ch - 1), r)
    bw = round(border_width * SS) if SCALE == 1 else px(border_width) * SS
    inner = rounded_mask(img.size, (bw, bw, cw - 1 - bw, ch - 1 - bw), max(r - bw, 0))
    fill_masked(img, outer, rgba(border) if len(border) == 3 else border)
    if isinstance(fill, Image.Image):
        fill = fill.resize(img.size)
    elif len(fill) == 3:
        fill = rgba(fill)
    # Replace the inside so a translucent fill does not show the border colour through it.
    img.paste(fill, mask=inner)
    return img


def line(draw, points, width, fill):
    """Thick anti-aliased polyline with round joints, in final-pixel coordinates."""
    pts = [(x * unit(), y * unit()) for x, y in points]
    wpx = width * unit()
    draw.line(pts, fill=fill, width=round(wpx), joint="curve")
    for x, y in pts:  # round caps
        draw.ellipse((x - wpx / 2, y - wpx / 2, x + wpx / 2, y + wpx / 2), fill=fill)


# ---------------------------------------------------------------------------------------------
# 101: banner, 460 x 230

def camera_glyph(size, colour):
    """A video camera: rounded body and a lens cone, drawn into a size x size RGBA image."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = size
    d.rounded_rectangle((s * 0.14, s * 0.30, s * 0.64, s * 0.70), radius=s * 0.09, fill=colour)
    d.polygon([(s * 0.60, s * 0.46), (s * 0.86, s * 0.32), (s * 0.86, s * 0.68), (s * 0.60, s * 0.54)],
              fill=colour)
    d.rounded_rectangle((s * 0.80, s * 0.31, s * 0.88, s * 0.69), radius=s * 0.03, fill=colour)
    return img


def soft_shadow(mask, offset, blur, alpha):
    """Blurred dark copy of a mask, shifted by offset (all supersampled)."""
    sh = Image.new("L", mask.size, 0)
    sh.paste(mask, offset)
    sh = sh.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: v * alpha // 255)
    out = Image.new("RGBA", mask.size, (6, 40, 90, 0))
    out.putalpha(sh)
    return out


def banner():
    W, H = 460, 230
    SB = 4  # the banner is large: 4x is plenty and keeps the blur fast
    S = SB * SCALE  # canvas pixels per 96-DPI pixel
    w, h = px(W) * SB, px(H) * SB

    # Background: a deep-to-bright diagonal blue.
    top_left, bottom_right = (0x0B, 0x4F, 0xA6), (0x2C, 0x94, 0xDE)
    bg = diagonal_gradient(w, h, top_left, bottom_right)

    # Soft light shapes: two large discs and two sweeping waves along the bottom.
    deco = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(deco)
    d.ellipse((w * 0.62, -h * 0.55, w * 1.22, h * 0.62), fill=(255, 255, 255, 16))
    d.ellipse((-w * 0.20, h * 0.55, w * 0.30, h * 1.55), fill=(255, 255, 255, 12))
    bg.alpha_composite(deco)

    for amp, base, alpha, phase in ((22, 0.80, 22, 0.0), (16, 0.88, 30, 1.7)):
        wave = Image.new("L", (w, h), 0)
        poly = []
        for i in range(0, w + 1, 4):
            t = i / w
            y = h * base + amp * S * math.sin(t * math.pi * 1.6 + phase)
            poly.append((i, y))
        poly += [(w, h), (0, h)]
        ImageDraw.Draw(wave).polygon(poly, fill=alpha)
        layer = Image.new("RGBA", (w, h), (255, 255, 255, 0))
        layer.putalpha(wave)
        bg.alpha_composite(layer)

    # A faint grid of dots in the upper left: a quiet "network" texture.
    dots = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    dd = ImageDraw.Draw(dots)
    for gy in range(6):
        for gx in range(9):
            cx, cy = (18 + gx * 14) * S, (20 + gy * 14) * S
            fade = max(0, 1 - (gx / 9 + gy / 6) * 0.9)
            r = 1.1 * S
            dd.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(255, 255, 255, int(40 * fade)))
    bg.alpha_composite(dots)

    # Logo tile: white rounded square with the blue camera, over a soft shadow.
    tile = round(64 * S)
    lx, ly = round(88 * S), round(74 * S)
    tile_mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(tile_mask).rounded_rectangle((lx, ly, lx + tile, ly + tile), radius=15 * S, fill=255)
    bg.alpha_composite(soft_shadow(tile_mask, (0, round(4 * S)), 7 * S, 90))
    tile_fill = vertical_gradient(1, 64, [(0, (255, 255, 255, 255)), (1, (0xE8, 0xF2, 0xFC, 255))])
    tile_fill = tile_fill.resize((tile, tile))
    full = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    full.paste(tile_fill, (lx, ly))
    fill_masked(bg, tile_mask, full)
    cam = camera_glyph(tile, rgba(ACCENT))
    cam_grad = vertical_gradient(1, 64, [(0, rgba(ACCENT_LIGHT)), (1, rgba(ACCENT_DARK))]).resize((tile, tile))
    cam_layer = Image.new("RGBA", (tile, tile), (0, 0, 0, 0))
    cam_layer.paste(cam_grad, (0, 0), cam.getchannel("A"))
    bg.alpha_composite(cam_layer, (lx, ly))

    # Product name and a tag line, white, with a gentle shadow for depth.
    name_font = ImageFont.truetype(FONT, round(44 * S), index=0)
    tag_font = ImageFont.truetype(FONT, round(15 * S), index=0)
    tx = lx + tile + round(20 * S)
    text_mask = Image.new("L", (w, h), 0)
    td = ImageDraw.Draw(text_mask)
    td.text((tx, ly - round(4 * S)), "澄溪视联", font=name_font, fill=255, stroke_width=round(S) // 2,
            stroke_fill=255)
    bg.alpha_composite(soft_shadow(text_mask, (0, round(2 * S)), 4 * S, 70))
    fill_masked(bg, text_mask, (255, 255, 255, 255))

    tag_mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(tag_mask).text((tx + round(2 * S), ly + round(44 * S)), "高清  ·  流畅  ·  安全的视频会议",
                                  font=tag_font, fill=255)
    fill_masked(bg, tag_mask, (255, 255, 255, 200))

    return bg.convert("RGBa").resize((px(W), px(H)), Image.BOX).convert("RGBA").convert("RGB")


# ---------------------------------------------------------------------------------------------
# 102, 103: caption buttons, four 32 x 20 frames over the banner

def caption_frame(state, glyph, hover_bg, pressed_bg):
    w, h = 32, 20
    img = canvas(w, h)
    if state == HOVER:
        img.paste(hover_bg, (0, 0) + img.size)
    elif state == PRESSED:
        img.paste(pressed_bg, (0, 0) + img.size)
    d = ImageDraw.Draw(img)
    colour = rgba(GREY_GLYPH) if state == DISABLED else (255, 255, 255, 255)
    if glyph == "close":
        line(d, [(12, 6), (20, 14)], 1.3, colour)
        line(d, [(20, 6), (12, 14)], 1.3, colour)
    else:
        line(d, [(12, 10.5), (20, 10.5)], 1.3, colour)
    return reduce(img, w, h)


def close_strip():
    return strip([caption_frame(s, "close", (0xE8, 0x11, 0x23, 235), (0xC0, 0x0E, 0x1C, 235))
                  for s in range(4)])


def minimize_strip():
    return strip([caption_frame(s, "min", (255, 255, 255, 46), (0, 20, 60, 60)) for s in range(4)])


# ---------------------------------------------------------------------------------------------
# 104: edit box, four frames of three 4-pixel slices (left end, middle, right end), 24 high

EDIT_SLICE, EDIT_HEIGHT = 4, 24


def edit_frame(state):
    border = {NORMAL: (0xCC, 0xD1, 0xD7), HOVER: ACCENT_LIGHT, PRESSED: ACCENT,
              DISABLED: GREY_BORDER}[state]
    fill = (0xF2, 0xF3, 0xF5) if state == DISABLED else (0xFF, 0xFF, 0xFF)
    # The corner radius stays below the slice width, so the middle slice is a pure straight
    # run and stretches without artefacts.
    # Three whole slices, so the toolkit can cut the frame apart at every scale.
    size = (px(EDIT_SLICE) * 3, px(EDIT_HEIGHT))
    return reduce(bordered_box(EDIT_SLICE * 3, EDIT_HEIGHT, 3, border, fill, size=size))


def edit_strip():
    return strip([edit_frame(s) for s in range(4)])


# ---------------------------------------------------------------------------------------------
# 105, 106: check boxes, four 13 x 13 frames

CHECK = 13


def check_frame(state, checked):
    if checked:
        top, bottom = {NORMAL: (ACCENT_LIGHT, ACCENT), HOVER: ((0x5C, 0xB2, 0xEE), ACCENT_LIGHT),
                       PRESSED: (ACCENT, ACCENT_DARK), DISABLED: ((0xCF, 0xD3, 0xD8), (0xC3, 0xC8, 0xCE))}[state]
        border = {NORMAL: ACCENT, HOVER: ACCENT_LIGHT, PRESSED: ACCENT_DARK, DISABLED: (0xC3, 0xC8, 0xCE)}[state]
    else:
        top, bottom = {NORMAL: ((255, 255, 255), (0xF6, 0xF8, 0xFA)), HOVER: ((255, 255, 255), (0xEE, 0xF6, 0xFD)),
                       PRESSED: ((0xDD, 0xEE, 0xFB), (0xCF, 0xE6, 0xF8)),
                       DISABLED: ((0xF0, 0xF1, 0xF3), (0xF0, 0xF1, 0xF3))}[state]
        border = {NORMAL: (0xB4, 0xBB, 0xC4), HOVER: ACCENT_LIGHT, PRESSED: ACCENT,
                  DISABLED: GREY_BORDER}[state]
    fill = vertical_gradient(1, 32, [(0, rgba(top)), (1, rgba(bottom))])
    img = bordered_box(CHECK, CHECK, 2.5, border, fill)
    if checked:
        d = ImageDraw.Draw(img)
        line(d, [(3.4, 6.7), (5.6, 9.0), (9.7, 4.2)], 1.6, (255, 255, 255, 255))
    return reduce(img, CHECK, CHECK)


def check_strip(checked):
    return strip([check_frame(s, checked) for s in range(4)])


# ---------------------------------------------------------------------------------------------
# 107: push button, four 65 x 25 frames (blue, lighter blue, darker blue, grey)

def button_frame(state):
    w, h = 65, 25
    top, bottom, border = {
        NORMAL: ((0x3D, 0x9C, 0xE2), ACCENT, (0x22, 0x7F, 0xC4)),
        HOVER: ((0x5E, 0xB4, 0xF0), ACCENT_LIGHT, (0x36, 0x95, 0xDA)),
        PRESSED: (ACCENT_DARK, (0x1F, 0x78, 0xBD), (0x15, 0x62, 0xA2)),
        DISABLED: ((0xE6, 0xE8, 0xEB), (0xDC, 0xDF, 0xE3), (0xCE, 0xD2, 0xD7)),
    }[state]
    fill = vertical_gradient(1, 50, [(0, rgba(top)), (1, rgba(bottom))])
    img = bordered_box(w, h, 3, border, fill)
    if state in (NORMAL, HOVER):
        # A one-pixel inner highlight along the top edge gives the button a little lift.
        hl = Image.new("L", img.size, 0)
        u = SS * px(1)  # a whole screen pixel at every scale
        ImageDraw.Draw(hl).rectangle((3 * u, 1 * u, img.width - 3 * u, 2 * u - 1), fill=255)
        fill_masked(img, hl, (255, 255, 255, 50))
    return reduce(img, w, h)


def button_strip():
    return strip([button_frame(s) for s in range(4)])


# ---------------------------------------------------------------------------------------------
# 110: progress track, 9 x 20 in three 3-pixel slices; 111: progress fill, 1 x 18

def progress_track():
    fill = vertical_gradient(1, 40, [(0, (0xE3, 0xE7, 0xEC, 255)), (1, (0xEE, 0xF1, 0xF4, 255))])
    size = (px(3) * 3, px(20))
    return reduce(bordered_box(9, 20, 2.5, (0xCF, 0xD5, 0xDC), fill, size=size))


def progress_fill():
    return vertical_gradient(1, px(18), [(0, rgba((0x6C, 0xBE, 0xF4))), (0.12, rgba(ACCENT_LIGHT)),
                                     (1, rgba(ACCENT_DARK))])


# ---------------------------------------------------------------------------------------------
# 114: error strip background, a uniform translucent pale yellow, 100 x 100

def strip_background():
    return Image.new("RGBA", (px(100), px(100)), (0xFF, 0xF3, 0xCD, 236))


# ---------------------------------------------------------------------------------------------
# 115: error strip icon, four 16 x 16 frames: a dark orange warning disc that turns into a
# close mark under the pointer, since clicking it dismisses the message

def strip_icon_frame(state):
    size = 16
    img = canvas(size, size)
    colour = {NORMAL: (0xD9, 0x6A, 0x0B), HOVER: (0xEA, 0x7B, 0x17), PRESSED: (0xB5, 0x55, 0x06),
              DISABLED: (0xBF, 0xC4, 0xCA)}[state]
    d = ImageDraw.Draw(img)
    u = unit()
    d.ellipse((1 * u, 1 * u, 15 * u - 1, 15 * u - 1), fill=rgba(colour))
    white = (255, 255, 255, 255)
    if state in (HOVER, PRESSED):
        line(d, [(5.6, 5.6), (10.4, 10.4)], 1.5, white)
        line(d, [(10.4, 5.6), (5.6, 10.4)], 1.5, white)
    else:
        line(d, [(8, 4.4), (8, 8.9)], 1.7, white)
        r = 1.05 * u
        d.ellipse((8 * u - r, 11.3 * u - r, 8 * u + r, 11.3 * u + r), fill=white)
    return reduce(img, size, size)


def strip_icon():
    return strip([strip_icon_frame(s) for s in range(4)])


# ---------------------------------------------------------------------------------------------

IMAGES = {
    "banner.png": banner,                 # 101
    "close.png": close_strip,             # 102
    "minimize.png": minimize_strip,       # 103
    "edit.png": edit_strip,               # 104
    "check_off.png": lambda: check_strip(False),  # 105
    "check_on.png": lambda: check_strip(True),    # 106
    "button.png": button_strip,           # 107
    "progress_track.png": progress_track,  # 110
    "progress_fill.png": progress_fill,   # 111
    "strip_back.png": strip_background,   # 114
    "strip_icon.png": strip_icon,         # 115
}


# The scales drawn and the suffix of their files; the resource script embeds each under the
# 1x image's id plus 1000 (150 %) and 2000 (200 %).
SCALES = ((1, ""), (1.5, "@150"), (2, "@200"))


def main(out_dir):
    global SCALE
    out = Path(out_dir)
    for scale, suffix in SCALES:
        SCALE = scale
        for name, draw in IMAGES.items():
            img = draw()
            stem, ext = name.rsplit(".", 1)
            img.save(out / f"{stem}{suffix}.{ext}", optimize=True)
            print(f"{stem}{suffix}.{ext}: {img.size[0]} x {img.size[1]}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
