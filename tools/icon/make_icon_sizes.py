#!/usr/bin/env python3
"""Scales the application icon to the sizes of the hicolor icon theme.

Reads assets/branding/icon.png (1024 x 1024, see make_icon.py) and writes
packaging/icons/{size}.png for 16 to 512 pixels, which the install rules put in
share/icons/hicolor/{size}x{size}/apps/. Run it again whenever the icon
changes. Needs Pillow (Debian: python3-pil); the output is the same on every
run with the same Pillow.

Usage: /usr/bin/python3 tools/icon/make_icon_sizes.py
"""

import os

from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def main():
    source = Image.open(os.path.join(ROOT, "assets", "branding", "icon.png")).convert("RGBA")
    out = os.path.join(ROOT, "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        # Lanczos on premultiplied colour, so the transparent corners leave no dark fringe.
        scaled = source.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")
        scaled.save(os.path.join(out, f"{size}.png"), optimize=True)


if __name__ == "__main__":
    main()
