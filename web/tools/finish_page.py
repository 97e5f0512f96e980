#!/usr/bin/env python3
"""Finishes the built page in its folder (build-web/) for serving:

  - the page's icons (icon-192.png, icon-512.png), drawn by the game's own renderer: the native
    program opens the content's "AppIcon" scene off screen and writes its picture, whose
    middle square becomes the icon;
  - the content's sounds in sounds/, which the page downloads after its first frame (they are
    not in the data file);
  - index.html from web/index.html with the size of every file it downloads first (its
    progress bar counts them all) and the names of the sounds, the web app manifest, and the
    offline service worker sw.js, versioned by a digest of everything it caches;
  - next to every file, its brotli (.br) and gzip (.gz) forms, which a server sends as they
    are to a browser that accepts them (scripts/web.sh serve, web/tools/serve.py).

    finish_page.py PAGE_DIR WEB_SOURCE_DIR NATIVE_SUNDAE CONTENT_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

DOWNLOADS = ['sundae.js', 'sundae.wasm', 'sundae.data']
ICONS = [192, 512]


def read_png(path):
    """8-bit RGB or RGBA, not interlaced (what the game's screenshots are)."""
    with open(path, 'rb') as f:
        data = f.read()
    pos, chunks, width, height, channels = 8, [], 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or interlace or colour not in (2, 6):
                raise ValueError(path + ': not an 8-bit RGB(A) picture')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    raw, stride = zlib.decompress(b''.join(chunks)), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, rows, channels):
    raw = b''.join(b'\0' + bytes(r) for r in rows)
    colour = 2 if channels == 3 else 6

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, len(rows), 8, colour, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def draw_icons(page, native, content):
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    with tempfile.TemporaryDirectory() as scratch:
        for size in ICONS:
            shot = os.path.join(scratch, 'icon.png')
            # The window keeps the game at 3:4 at the widest: a 3:4 picture, its middle square kept.
            height = size * 4 // 3
            subprocess.run([native, '--content-dir', content, '--data-dir', os.path.join(scratch, 'data'), '--scene',
                            'AppIcon', '--window-size', '%dx%d' % (size, height), '--screenshot', shot, '--frames',
                            '3'], env=env, check=True, stdout=subprocess.DEVNULL)
            width, h, channels, rows = read_png(shot)
            top = (h - width) // 2
            write_png(os.path.join(page, 'icon-%d.png' % size), width, rows[top:top + width], channels)


def manifest():
    return {
        'name': 'Sundae Run',
        'short_name': 'Sundae Run',
        'description': 'Stack ice cream on the run and serve the order.',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'display_override': ['fullscreen', 'standalone'],
        'orientation': 'portrait',
        'background_color': '#2B1B40',
        'theme_color': '#2B1B40',
        'icons': [{'src': 'icon-%d.png' % s, 'sizes': '%dx%d' % (s, s), 'type': 'image/png', 'purpose': 'any'}
                  for s in ICONS],
    }


def compress(path):
    with open(path, 'rb') as f:
        data = f.read()
    with open(path + '.gz', 'wb') as f:
        with gzip.GzipFile(fileobj=f, mode='wb', compresslevel=9, mtime=0, filename='') as z:
            z.write(data)
    subprocess.run(['brotli', '--force', '--quality=11', '--output=' + path + '.br', path], check=True)


def main(argv):
    if len(argv) != 5:
        sys.exit('usage: finish_page.py PAGE_DIR WEB_SOURCE_DIR NATIVE_SUNDAE CONTENT_DIR')
    page, source, native, content = argv[1:]
    for name in DOWNLOADS:
        if not os.path.isfile(os.path.join(page, name)):
            sys.exit('error: the page has no %s: build it first' % name)
    draw_icons(page, native, content)
    with open(os.path.join(page, 'manifest.webmanifest'), 'w') as f:
        json.dump(manifest(), f, indent=2)
    sounds_dir = os.path.join(page, 'sounds')
    shutil.rmtree(sounds_dir, ignore_errors=True)
    os.makedirs(sounds_dir)
    sounds = sorted(n for n in os.listdir(os.path.join(content, 'sounds')) if n.endswith('.wav'))
    for name in sounds:
        shutil.copyfile(os.path.join(content, 'sounds', name), os.path.join(sounds_dir, name))
    sizes = {name: os.path.getsize(os.path.join(page, name)) for name in DOWNLOADS}
    with open(os.path.join(source, 'index.html'), encoding='utf-8') as f:
        html = f.read().replace('@SUNDAE_PAGE_FILES@', json.dumps(sizes)).replace('@SUNDAE_SOUNDS@', json.dumps(sounds))
    with open(os.path.join(page, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(html)
    cached = ['index.html', 'manifest.webmanifest'] + ['icon-%d.png' % s for s in ICONS] + DOWNLOADS + \
        ['sounds/' + n for n in sounds]
    digest = hashlib.sha256()
    for name in cached:
        with open(os.path.join(page, name), 'rb') as f:
            digest.update(name.encode() + b'\0' + f.read())
    with open(os.path.join(source, 'sw.js'), encoding='utf-8') as f:
        worker = f.read().replace('@SUNDAE_VERSION@', digest.hexdigest()[:16]).replace('@SUNDAE_FILES@',
                                                                                         json.dumps(cached))
    with open(os.path.join(page, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(worker)
    for name in cached + ['sw.js']:
        compress(os.path.join(page, name))
    print('page: ' + ', '.join('%s %d' % (n, os.path.getsize(os.path.join(page, n))) for n in cached + ['sw.js']))


if __name__ == '__main__':
    main(sys.argv)
