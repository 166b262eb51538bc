#!/usr/bin/python3
"""Zip, tar and zlib fixtures made with python's own modules, and what python reads from them.

    archive_fixtures.py OUT

writes into OUT:
    zip/<name>.zip           the zip archives
    zip/<name>.names         python's namelist, one UTF-8 name a line
    zip/<name>/<n>           python's bytes of member number n (in namelist order), when it reads
    tar/<name>               the tar archives, plain and gzip-compressed
    tar/<name>.expect/<file> every regular file python reads, flattened to its base name in
                             archive order (a later one replacing an earlier one)
    zlib/<name>.z, .raw      a raw zlib stream and its uncompressed bytes
"""

import gzip
import io
import os
import random
import sys
import tarfile
import zipfile
import zlib

OUT = sys.argv[1]
rnd = random.Random(11)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def noise(n):
    return bytes(rnd.getrandbits(8) for _ in range(n))


def text(n):
    words = [b'alpha', b'beta', b'gamma', b'delta', b'\xc3\xa9t\xc3\xa9', b'\n']
    out = bytearray()
    while len(out) < n:
        out += rnd.choice(words) + b' '
    return bytes(out[:n])


# ---- zip ----

def zip_bytes(members):
    """members: (name, data, method) in order; answers the archive's bytes."""
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w') as z:
        for name, data, method in members:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            z.writestr(info, data)
    return buf.getvalue()


def save_zip(name, data):
    write(os.path.join(OUT, 'zip', name + '.zip'), data)
    try:
        z = zipfile.ZipFile(io.BytesIO(data))
    except zipfile.BadZipFile:
        return
    names = z.namelist()
    write(os.path.join(OUT, 'zip', name + '.names'), ''.join(n + '\n' for n in names).encode('utf-8'))
    for i, n in enumerate(names):
        try:
            content = z.read(n)
        except Exception:  # damaged: python reads nothing either
            continue
        write(os.path.join(OUT, 'zip', name, str(i)), content)


S, D = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED
good = [
    ('readme.txt', text(3000), S),
    ('Icons/Red.PNG', noise(5000), D),
    ('Icons/', b'', S),
    ('empty.dat', b'', D),
    ('words.txt', text(300000), D),
]
save_zip('good', zip_bytes(good))
save_zip('sizes', zip_bytes([('a999999.bin', text(999999), D), ('b1000000.bin', text(1000000), D)]))
save_zip('utf8', zip_bytes([('caf\u00e9 \u00f1.txt', b'utf8 name', D), ('plain.txt', b'plain', S)]))
# A name holding a character beyond the BMP.
save_zip('astral', zip_bytes([('smile \U0001F600\u00e9.txt', b'astral name', S)]))
# A name in the OEM page (CP437) without the UTF-8 flag: python writes only UTF-8 for non-ASCII
# names, so an ASCII name of the same length is written and its bytes replaced.
cp437 = zip_bytes([('cafX.txt', b'oem name', S)]).replace(b'cafX.txt', 'caf\u00e9.txt'.encode('cp437'))
save_zip('cp437', cp437)
save_zip('traversal', zip_bytes([('../evil.txt', b'evil', S), ('/abs.txt', b'abs', S),
                                 ('a/../../b.txt', b'b', S), ('..\\x.txt', b'x', S)]))

# Damage: one flipped byte in a deflated member and in a stored one.
base = zip_bytes([('deflated.txt', text(20000), D), ('stored.txt', text(2000), S), ('ok.txt', b'ok', S)])
z = zipfile.ZipFile(io.BytesIO(base))
damaged = bytearray(base)
for n in ('deflated.txt', 'stored.txt'):
    info = z.getinfo(n)
    # The data begins after the local header (30 bytes, the name and the extra field).
    start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
    damaged[start + info.compress_size // 2] ^= 0x55
save_zip('damaged', bytes(damaged))

# Lying sizes: the central directory states one byte less, and one byte more, than the data.
lying = bytearray(zip_bytes([('less.txt', b'0123456789', S), ('more.txt', b'0123456789', S),
                             ('true.txt', b'true', S)]))
z = zipfile.ZipFile(io.BytesIO(bytes(lying)))
cd = lying.find(b'PK\x01\x02')
for n, delta in (('less.txt', -1), ('more.txt', 1)):
    entry = lying.find(b'PK\x01\x02' + b'', cd)
    while lying[entry + 46:entry + 46 + len(n)] != n.encode():
        entry = lying.find(b'PK\x01\x02', entry + 1)
    size = int.from_bytes(lying[entry + 24:entry + 28], 'little') + delta
    lying[entry + 24:entry + 28] = size.to_bytes(4, 'little')
write(os.path.join(OUT, 'zip', 'lying.zip'), bytes(lying))
write(os.path.join(OUT, 'zip', 'cut.zip'), base[:len(base) // 2])
write(os.path.join(OUT, 'zip', 'empty.zip'), zip_bytes([]))


# ---- tar ----

def tar_bytes(fmt, entries, encoding='utf-8', pax_headers=None):
    """entries: (name, kind, data-or-target); kind 'f' file, 'd' folder, 's' symlink, 'h' hard link."""
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode='w', format=fmt, encoding=encoding, pax_headers=pax_headers) as t:
        for name, kind, data in entries:
            info = tarfile.TarInfo(name)
            info.mtime = 1600000000
            if kind == 'f':
                info.size = len(data)
                t.addfile(info, io.BytesIO(data))
            else:
                info.type = {'d': tarfile.DIRTYPE, 's': tarfile.SYMTYPE, 'h': tarfile.LNKTYPE}[kind]
                info.linkname = data
                t.addfile(info)
    return buf.getvalue()


def expect_tar(data, encoding='utf-8'):
    """What python reads: every regular file's bytes under its base name, later ones replacing."""
    files = {}
    with tarfile.open(fileobj=io.BytesIO(data), mode='r:*', encoding=encoding) as t:
        for m in t:
            if m.isreg():
                base = m.name.replace('\\', '/').rsplit('/', 1)[-1]
                if base in ('', '.', '..'):
                    continue
                files[base] = t.extractfile(m).read()
    return files


def save_tar(name, data, expect=None, encoding='utf-8'):
    write(os.path.join(OUT, 'tar', name), data)
    if expect is None:
        expect = expect_tar(data, encoding)
    folder = os.path.join(OUT, 'tar', name + '.expect')
    os.makedirs(folder, exist_ok=True)
    for base, content in expect.items():
        write(os.path.join(folder, base), content)


sounds = [
    ('snd', 'd', ''),
    ('snd/a.wav', 'f', noise(3000)),
    ('snd/sub', 'd', ''),
    ('snd/sub/b.wav', 'f', noise(512)),
    ('one/dup.txt', 'f', b'first'),
    ('two/dup.txt', 'f', b'second, longer than the first'),
    ('empty.txt', 'f', b''),
    ('snd/link.wav', 's', 'a.wav'),
    ('snd/hard.wav', 'h', 'snd/a.wav'),
    ('last.bin', 'f', noise(1)),
]
ustar = tar_bytes(tarfile.USTAR_FORMAT, sounds)
save_tar('ustar.tar', ustar)
save_tar('ustar.tar.gz', gzip.compress(ustar, mtime=0))

long_dir = 'a_very_long_folder_name_' * 5
names = [
    (long_dir + '/' + 'long_file_name_' * 8 + '.wav', 'f', noise(700)),
    ('canci\u00f3n.wav', 'f', b'song'),
    ('snd/link_to_long', 's', 'x' * 150),
    ('\u65e5\u672c.txt', 'f', b'nihon'),
]
save_tar('gnu.tar.gz', gzip.compress(tar_bytes(tarfile.GNU_FORMAT, names), mtime=0))
save_tar('pax.tar.gz', gzip.compress(tar_bytes(tarfile.PAX_FORMAT, names + sounds,
                                               pax_headers={'comment': 'global'}), mtime=0))
# A name that is not UTF-8: Latin-1 bytes, read as the default code page.
save_tar('latin1.tar', tar_bytes(tarfile.USTAR_FORMAT, [('caf\u00e9.wav', 'f', b'latin')], 'latin-1'),
         encoding='latin-1')

# A pax size that the header's own size field (0) does not give.
def pax_record(key, value):
    body = ' %s=%s\n' % (key, value)
    n = len(body) + 1
    while len(str(n)) + len(body) != n:
        n += 1
    return (str(n) + body).encode()


data = noise(1000)
record = pax_record('size', len(data))
pax = tarfile.TarInfo('././@PaxHeader')
pax.type = tarfile.XHDTYPE
pax.size = len(record)
reg = tarfile.TarInfo('sized.bin')
out = pax.tobuf(tarfile.USTAR_FORMAT) + record + b'\0' * (512 - len(record))
out += reg.tobuf(tarfile.USTAR_FORMAT) + data + b'\0' * (1024 - len(data)) + b'\0' * 1024
save_tar('paxsize.tar', out)

save_tar('traversal.tar', tar_bytes(tarfile.USTAR_FORMAT, [
    ('../evil.txt', 'f', b'evil'), ('/abs.txt', 'f', b'abs'), ('a/../../b.txt', 'f', b'b'),
    ('..\\x.txt', 'f', b'x'), ('dir/..', 'f', b'dotdot'), ('.', 'f', b'dot'),
]))

# A member cut in the middle: the files before it are whole, it is not there at all.
whole = tar_bytes(tarfile.USTAR_FORMAT, [('first.txt', 'f', b'first'), ('cut.bin', 'f', noise(5000))])
cut = whole[:512 + 512 + 512 + 2000]
save_tar('cut.tar.gz', gzip.compress(cut, mtime=0), expect={'first.txt': b'first'})
# A damaged header checksum on the second entry.
bad = bytearray(tar_bytes(tarfile.USTAR_FORMAT, [('first.txt', 'f', b'first'), ('second.txt', 'f', b'x')]))
bad[1024 + 3] ^= 1
save_tar('badsum.tar', bytes(bad), expect={'first.txt': b'first'})
# A gzip stream cut in the middle (the files before the cut are whole; which ones they are is the
# compressor's business), and one whose CRC is wrong.
packed = gzip.compress(ustar, mtime=0)
save_tar('cutgz.tar.gz', packed[:len(packed) // 2], expect=expect_tar(ustar))
crc = bytearray(packed)
crc[-8] ^= 1
save_tar('badcrc.tar.gz', bytes(crc), expect=expect_tar(ustar))


# ---- zlib ----

for name, raw in (('text', text(100000)), ('noise', noise(4096)), ('one', b'x'), ('empty', b'')):
    write(os.path.join(OUT, 'zlib', name + '.z'), zlib.compress(raw, 9))
    write(os.path.join(OUT, 'zlib', name + '.raw'), raw)
