#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets, each in the form its target reads (see the comment
at the top of each fuzz_<target>.cpp), from the project's own fixture writers.

    write_seeds.py OUT [--testdata DIR]

writes OUT/<target>/<name> for every target. Archives come from tests/base/archive_fixtures.py,
containers from tools/write_container.py, binary tokens from tools/binary_tokens.py and
tests/base/binary_tokens_fixture.py, language files from tools/gen_idioma_def.py, the datum table
from tools/gen_datums.py, address indexes from tools/write_address_index.py, compiled skin records
from tools/write_skin_records.py, binary menus from tools/write_menu.py, OGG files from
tools/write_sound_pack.py (when oggenc is installed), PNG files from tools/write_png_fixtures.py, JPEGs and compressed TIFFs from GDAL (when installed); the short texts below are written here. With --testdata, the smallest
GPX and KML files of that folder become XML seeds too.
"""

import argparse
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, os.path.join(TOP, 'tools'))
sys.path.insert(0, os.path.join(TOP, 'tests', 'base'))
sys.path.insert(0, os.path.join(TOP, 'tests', 'core'))
import binary_tokens as bt  # noqa: E402
import cjt_fixtures  # noqa: E402
import write_address_index as wai  # noqa: E402
import write_container as wc  # noqa: E402
import write_menu as wm  # noqa: E402
import write_skin_records as wsr  # noqa: E402

# Seeds above this size are left out: libFuzzer's inputs grow to the largest seed.
MAX_SEED = 64 * 1024
# Files of the test data folder taken per kind, smallest first.
TESTDATA_PER_KIND = 4

GPX = b'''<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="orvex" xmlns="http://www.topografix.com/GPX/1/1">
  <metadata><name>Seed &amp; test</name><time>2024-02-29T23:59:58Z</time></metadata>
  <wpt lat="41.3851" lon="2.1734"><ele>12.5</ele><name>Pla&#231;a</name><sym>Flag</sym></wpt>
  <rte><name>R</name><rtept lat="41.4" lon="2.2"/><rtept lat="41.5" lon="2.3"/></rte>
  <trk><name><![CDATA[T <1>]]></name><trkseg>
    <trkpt lat="41.0" lon="2.0"><ele>1</ele><time>2024-01-01T00:00:00Z</time></trkpt>
    <trkpt lat="41.1" lon="2.1"/>
  </trkseg></trk>
  <!-- a comment -->
</gpx>
'''

KML = b'''<?xml version="1.0" encoding="ISO-8859-1"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><name>K\xe9</name>
<Placemark><name>P</name><Point><coordinates>2.17,41.38,0</coordinates></Point></Placemark>
<Placemark><LineString><coordinates>2,41 2.1,41.1 2.2,41.2</coordinates></LineString></Placemark>
</Document></kml>
'''

INI = (b'[General]\r\nPath_EXE=\\OrvexSkyrel\\orvex.exe\r\nnum_idioma=0\r\nvoice=1\r\n'
       b'; a comment\r\n[Coordenadas]\r\nDatum=0\r\nFormato=2\r\n\r\n[Vacia]\r\n'
       b'[Puertos]\r\nCOM1=4800\xfe\xff\r\nCOM2=\r\n')

PROJECTIONS = [
    (0, b'0,UTM,31,N,|ft,km,3,10,20'),
    (0, b'0,UTM,31,N,'),
    (0, b'19'),
    (1, b'Map Projection,Transverse Mercator,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\n'
        b'Projection Setup,0,-3,0.9996,500000,0,,,,,'),
    (1, b'Map Projection,Lambert Conformal Conic,PolyCal,No\n'
        b'Projection Setup,40,2,1,600000,200000,38,42,,,'),
    (1, b'Map Projection,Latitude/Longitude,PolyCal,No\nProjection Setup,,,,,,,,'),
    (2, b'Projection UTM\nZone 31\nDatum European 1950\n'),
    (2, b'Projection TRANSVERSE\nDatum WGS84\nUnits METERS\nParameters\n0.9996\n-3 0 0\n0 0 0\n500000\n0\n'),
    (3, b'UTM31N'),
    (3, b'GEODETIC'),
    (4, b'UTM'),
    (5, b'VERSION=1\nPROJECTION=Transveral Mercator\nNAME=Local grid\nLON_ORIGIN=-3,5\n'
        b'LAT_ORIGIN=40\nSCALE_FACTOR=1\nFN=0\nFE=200000\nPREFERED_DATUM=European 1950\nOTHER_NAMES=LG;Local\n'),
]

TEXT_TOKENS = (b'; a text token file\n12 -7 3.25 1e300 word "quoted text"\n'
               b'VOID\n29/02/2024 23:59:58.5 3600.25\n  last line  \r\nx,y;z=w\n')


def write(path, data):
    if len(data) > MAX_SEED:
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def run(*args):
    subprocess.run([sys.executable] + list(args), check=True, stdout=subprocess.DEVNULL)


def xml(out, testdata):
    docs = {'gpx': GPX, 'kml': KML, 'utf16': b'\xff\xfe' + GPX.decode().replace('UTF-8', 'UTF-16').encode('utf-16-le')}
    if testdata:
        for ext in ('gpx', 'kml'):
            files = sorted(glob.glob(os.path.join(testdata, '**', '*.' + ext), recursive=True), key=os.path.getsize)
            for path in files[:TESTDATA_PER_KIND]:
                docs['testdata-' + os.path.basename(path)] = read(path)
    # Tree and callbacks, each from a real and a memory file, with and without a page set.
    for name, doc in docs.items():
        for mode in (0x00, 0x01, 0x0A, 0x17):
            write(os.path.join(out, 'xml', '%s-%02x' % (name, mode)), bytes([mode]) + doc)


def gpx_kml(out, testdata):
    docs = {'gpx': [GPX], 'kml': [KML]}
    if testdata:
        for ext in docs:
            files = sorted(glob.glob(os.path.join(testdata, '**', '*.' + ext), recursive=True), key=os.path.getsize)
            docs[ext] += [read(path) for path in files[:TESTDATA_PER_KIND]]
    for mode, ext in enumerate(('gpx', 'kml')):
        for i, doc in enumerate(docs[ext]):
            write(os.path.join(out, 'gpx_kml', '%s-%02d' % (ext, i)), bytes([mode]) + doc)


def nmea(out, testdata):
    """Sentences of each kind the receiver reads, then, with the test data, the start of the smallest
    gpsd captures; each arriving in pieces of 7 bytes."""
    write(os.path.join(out, 'nmea', 'sentences'), bytes([6]) + b''.join([
        b'$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n',
        b'$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68\r\n',
        b'$GPGSV,2,1,08,01,40,083,46\r\n$GPGSA,A,3,04,05\r\n$GPRMC,,V,,,,,,,,,,N\r\n',
        b'$GPGLL,4916.45,N,12311.12,W,225444,A\r\n$GPWPL,4807.038,N,01131.000,E,BOAT1\r\n',
        b'$GPGGAM,101010,4807.038,N,01131.000,E,1,08,0.9,12.5,F,1.5,M,0,0,10,90,BOAT1,a,,b\r\n',
        b'$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K\r\n$HEHDT,274.07,T\r\n$WIVWR,30.0,L,10.0,N,5.1,M,18.5,K\r\n',
        b'$YXMTW,17.5,C\r\n$VWVHW,,T,,M,6.2,N,11.5,K\r\n$SDDBT,12,f,3.6,M,2.0,F\r\n',
        b'$D,+0,100554,+25,18,+31,,0,-356,+25,+11,115,96\r\n$d,-12\r\n',
        b'$VMVABD,0000.0,M,0547.0,M,-0.0,,,MS,0.0,KH,22.4,C,5\r\n']))
    if not testdata:
        return
    files = sorted(glob.glob(os.path.join(testdata, 'gpsd', '*.log')), key=os.path.getsize)
    for path in files[:4]:
        write(os.path.join(out, 'nmea', 'testdata-' + os.path.basename(path)), bytes([6]) + read(path)[:8192])


def sirf(out, testdata):
    """A navigation and a tracker frame of the SiRF binary protocol, with the start of gpsd's SiRF
    captures when the test data is there."""
    def frame(payload):
        return (b'\xa0\xa2' + struct.pack('>H', len(payload)) + payload +
                struct.pack('>H', sum(payload) & 0x7fff) + b'\xb0\xb3')
    nav = bytearray(41)
    nav[0] = 2
    nav[1:13] = struct.pack('>iii', -2386065, -3922207, 4414364)
    nav[19], nav[20] = 0x84, 9
    nav[22:28] = struct.pack('>HI', 2, 26745200)
    trk = bytearray(188)
    trk[0], trk[7] = 4, 12
    for i in range(12):
        trk[8 + 15 * i:13 + 15 * i] = bytes([i + 1, 10 * i, 20 + i, 0, 0xbf])
    write(os.path.join(out, 'sirf', 'frames'), b'noise' + frame(bytes(trk)) + frame(bytes(nav)))
    if not testdata:
        return
    for name in ('sirfstarv.log', 'sirf2.log'):
        path = os.path.join(testdata, 'gpsd', name)
        if os.path.isfile(path):
            write(os.path.join(out, 'sirf', 'testdata-' + name), read(path)[:8192])
def flight_instruments(out):
    """APRS controller lines of every report form, and Aircotec download lines."""
    write(os.path.join(out, 'aprs', 'reports'), b''.join([
        b'N0CALL>APRS,WIDE1-1:!4903.50N/07201.75W-Test\r\n',
        b'CALL>APRS:@092345z4903.50N/07201.75W-\r\n',
        b'SENDER>APRS:;LEADER   *092345z4903.50N/07201.75W>\r\n',
        b'N0CALL>S32U6T:`(#f\r\n',
        b'N0CALL>APRS:X5L!!<*e7>7PX}\r\n',
        b'N0CALL>APRS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n']))
    # Aircotec download lines: a TOP flight (header, positions, hour packet, end), then a PWC and
    # an XC MXP flight.
    top_header = (b'@@FL 00C821  1A240715103012000' + b'0CHAMPOUSS.0X' + b'0' * 11 + b'0123' + b'0' * 8 +
                  b'0A14' + b'0' * 8)
    write(os.path.join(out, 'top', 'top'), b'\x00' + b'\n'.join([
        top_header, b'0441D800A9EC05DC0F50C80005A0020', b'103000142000000', b'FBBE28FF5614FFFE0F50C80005A0000',
        b'FFFFF']) + b'\n')
    write(os.path.join(out, 'top', 'pwc'), b'\x01' + b'\n'.join([
        b'@tn12300C8  240715103005000002   ', b'00000441D800A9EC05DC000', b'0000FBBE2800A9EC0010000']) + b'\n')
    digifly_images(out)
    write(os.path.join(out, 'top', 'xc'), b'\x01' + b'\n'.join([
        b'@xc123400C8  24071510300500' + b'0001       ', b'0000000A0011076002A7B005DC000']) + b'\n')


def digifly_images(out):
    """Digifly memory images: S, then two flight blocks and the open block that ends the chain,
    and the trailer; once from address 1700, once with the ring wrapped."""
    import struct

    def bits(fields):
        value, n = 0, 0
        for v, width in fields:
            value |= (v & ((1 << width) - 1)) << n
            n += width
        return value.to_bytes((n + 7) // 8, 'little')

    def record(t, lat, lon, two=False):
        f = lambda x: struct.unpack('<I', struct.pack('<f', x))[0]
        return bits([(0xF, 4), (0, 4), (1, 1), (1, 1), (0, 1), (7, 3), (0, 3), (1 if two else 0, 1),
                     (1200, 16), (15, 8), (36, 8), (20, 6), (t, 17), (72, 8), (f(lat), 32), (f(lon), 32)])

    def header(day, count):
        return bytes([day, 7, 24, 10, 0, 0, 0, 3, count >> 8, count & 0xFF])

    def address(a):
        return bytes([(a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF])

    def trailer(start, memory):
        x = (start >> 16) ^ ((start >> 8) & 0xFF) ^ (start & 0xFF)
        for b in memory:
            x ^= b
        return memory + b'*' + bytes([x]) + b'\r\n'

    f1 = header(1, 2) + record(100, 0.7, 0.1) + record(104, 0.7004, 0.1, True)
    f2 = header(2, 1) + record(200, 0.71, 0.11)
    second = 1700 + 3 + len(f1)
    third = second + 3 + len(f2)
    linear = address(second) + f1 + address(third) + f2 + address(0xFFFFFF)
    write(os.path.join(out, 'digifly', 'linear'), address(1700) + trailer(1700, linear))
    open_block = 1700 + 3 + len(f2)
    ring = address(open_block) + f2 + address(0xFFFFFF) + address(1700) + f1
    write(os.path.join(out, 'digifly', 'ring'), address(open_block + 3) + trailer(open_block + 3, ring))
def devices(out, testdata):
    """Transfer lines of each kind the device readers take, MLR binary packets and an IGC text; with
    the test data, the start of the smallest IGC flights."""
    lines = [
        (0, b'$PMGNWPL,5052.640,N,01226.033,E,0000391,M,NARVA,Start,a*5F\r\n'),
        (1, b'$PMGNRTE,2,1,c,1,NARVA,a,HOME,a*00\r\n'),
        (2, b'$PMGNTRK,5118.706,N,01224.791,E,00146,M,101247.00,A,,010505*75\r\n'),
        (3, b'$GPWPL,4123.106,N,00210.405,E,HOME  5MY HOUSE---\r\n'),
        (4, b'$GPRTE,1,1,C,01,HOME,A\r\n'),
        (5, b'$WPWPL,4123.106,N,00210.405,E,TR0012 A 000345 101112 230524\r\n'),
        (6, b'$PBRWPS,4600.000,N,00700.000,E,WP0,Start ,1000\r\n'),
    ]
    for i, (kind, text) in enumerate(lines):
        write(os.path.join(out, 'dispositivos', 'line%d' % i), bytes([kind]) + text)
    record = b'\0\1' + struct.pack('>Iii', 1084000000, 554682490, 86480000) + b'\xff\xff\xf6\x70'
    packets = (b'\x8b\x01T\x01DEBUT\0\0\0\0' + b'\x8b\x02T\x01\0\x02' + record * 2 + b'\0' * 4 +
               b'\x8b\x03T\x01FIN')
    write(os.path.join(out, 'dispositivos', 'mlr'), bytes([7]) + packets)
    write(os.path.join(out, 'dispositivos', 'igc'), bytes([8]) + b'AXKRORVEX|1\r\nHFDTE150324\r\n'
          b'B1101355206343N00006198WA0058700558\r\nB2359505206343N00006198WV0058700558\r\n')
    if not testdata:
        return
    files = sorted(glob.glob(os.path.join(testdata, 'xcsoar', '*.igc')), key=os.path.getsize)
    for path in files[:TESTDATA_PER_KIND]:
        write(os.path.join(out, 'dispositivos', 'testdata-' + os.path.basename(path)), bytes([8]) + read(path)[:8192])


def satellites(out, testdata):
    """Satellite texts: a GSV cycle with its GSA, the engine's own satellite line, and, with the test
    data, the GSV and GSA lines of a Garmin capture."""
    write(os.path.join(out, 'satelites', 'gsv-gsa'),
          b'$GPGSV,2,1,05,02,60,319,36,05,77,132,38,11,29,052,29,12,46,186,46*74\r\n'
          b'$GPGSV,2,2,05,18,19,264,16,,,,*7B\r\n$GPGSA,A,3,02,05,11,12,,,,,,,,,1.4,1.1,0.9*3D\r\n')
    write(os.path.join(out, 'satelites', 'own-line'), b'$OLMSIRFGSV,0,12,3,45,90,33.5,1,17,10,180,0,0,\r\n')
    if testdata:
        lines = [l for l in read(os.path.join(testdata, 'gpsd', 'garmin15x.log')).split(b'\n')
                 if l.startswith(b'$GPGSV') or l.startswith(b'$GPGSA')]
        write(os.path.join(out, 'satelites', 'testdata-garmin15x'), b'\n'.join(lines))


def garmin_frame(pid, data):
    """A Garmin serial frame: DLE, id, size, data, checksum, DLE ETX, with every DLE of id to
    checksum doubled."""
    body = bytes([pid, len(data)]) + data
    body += bytes([(256 - sum(body) % 256) % 256])
    return b'\x10' + body.replace(b'\x10', b'\x10\x10') + b'\x10\x03'


def garmin(out, testdata):
    """Garmin frames: a waypoint D108, a track point D301 with DLEs in it, a PVT record and, with
    the test data, the first packets of a real receiver's capture."""
    d108 = bytes([0, 0xFF, 0, 0x60, 18, 0]) + bytes(4) + b'\xff' * 14 + bytes(24) + b'    ' + b'CASA\0casa\0\0\0'
    write(os.path.join(out, 'garmin', 'd108'), bytes([4]) + garmin_frame(35, d108))
    d301 = struct.pack('<iiIffB', 0x10101010, 0x10, 1000, 500.0, 1e25, 1)
    write(os.path.join(out, 'garmin', 'd301'), bytes([1]) + garmin_frame(34, d301))
    write(os.path.join(out, 'garmin', 'pvt'), bytes([0]) + garmin_frame(51, bytes(64)))
    if testdata:
        body = read(os.path.join(testdata, 'gpsd', 'garmin18x-bin.log'))
        body = body[body.index(b'\x10'):]
        write(os.path.join(out, 'garmin', 'testdata-garmin18x'), bytes([2]) + body[:200])


def channel_lists(out):
    """Channel-list replies: a good list at the device time the target uses, and a wrong date."""
    write(os.path.join(out, 'canales', 'list'),
          b'channel_list_version=2\r\nfecha=1798000000\r\n7|Alps\r\nbare\r\n9|Pyrenees|x\r\n')
    write(os.path.join(out, 'canales', 'late'), b'channel_list_version=2\r\nfecha=1798000601\r\n7|Alps\r\n')


def tracking(out):
    """Live-tracking exchanges: a poll reply, the client's and the sender's login answers, messages."""
    b = b'B00000000010000000000N4138000E0021800000123'
    write(os.path.join(out, 'seguimiento', 'reply'),
          b'\x00STATUS=OK&AAna&' + b + b'&D0000A&Cabc&Mhola&X611=5&F345678901&G120&U3\r\n')
    write(os.path.join(out, 'seguimiento', 'login'), b'\x01STATUS=OK&SESSION_ID=abc123\r\n')
    write(os.path.join(out, 'seguimiento', 'login-error'), b'\x01ERROR=406')
    write(os.path.join(out, 'seguimiento', 'sender-login'), b'\x02login=ok&imei=3000000000\r\n')
    write(os.path.join(out, 'seguimiento', 'message'), b'\x03PRMLP:X903=car.bmp')


def http_answers(out):
    """HTTP answers behind the chunk decoder's piece size: chunks with a suggested name, a length,
    and broken chunks."""
    write(os.path.join(out, 'http', 'chunked'),
          b'\x07HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type:  image/png \r\n'
          b'Content-Disposition: attachment; filename="../m.png"\r\n\r\n'
          b'5\r\nhello\r\nA;x=y\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n')
    write(os.path.join(out, 'http', 'length'), b'\x01HTTP/1.0 404 Not Found\r\nContent-Length: 1234\r\n\r\nbody')
    write(os.path.join(out, 'http', 'broken'), b'\x03HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nzz\r\nab\r\n')


def archives(out, tmp):
    run(os.path.join(TOP, 'tests', 'base', 'archive_fixtures.py'), tmp)
    for path in sorted(glob.glob(os.path.join(tmp, 'zip', '*.zip'))):
        write(os.path.join(out, 'zip', os.path.basename(path)), b'\x03' + read(path))
    for path in sorted(glob.glob(os.path.join(tmp, 'zlib', '*.z'))):
        raw = read(path[:-2] + '.raw')
        capacity = min(255, (len(raw) + 255) // 256)
        write(os.path.join(out, 'zip', 'zlib-' + os.path.basename(path)), bytes([0x04, capacity]) + read(path))
    for path in sorted(glob.glob(os.path.join(tmp, 'tar', '*'))):
        if os.path.isfile(path):
            write(os.path.join(out, 'tar', os.path.basename(path)), read(path))


def symbols(out, tmp):
    folder = os.path.join(tmp, 'symbols')
    run(os.path.join(TOP, 'tools', 'gen_symbols.py'), folder)
    for name in ('garmin.zip', 'garmin_edge.zip'):
        write(os.path.join(out, 'simbolos', name), read(os.path.join(folder, name)))


def containers(out):
    members = [('zeta.txt', b'last one'), ('Alpha.bin', b'first\x01'), ('mid.xml', b'<m/>'), ('empty', b'')]
    kinds = {
        'three': {},
        'bad-size': {'bad_size': ('mid.xml',)},
        'swap-case': {'swap_case': ('zeta.txt',)},
        'cut': {'truncate': 90},
    }
    for name, faults in kinds.items():
        data = wc.container(members, **faults)
        for mode in (0x00, 0x03, 0x05):
            write(os.path.join(out, 'contenedor', '%s-%02x' % (name, mode)), bytes([mode]) + data)


def tokens(out, tmp, data_dir):
    # Header: mode, window cut at the front and the back, k, then k operations.
    every = bytes(range(28))
    fixture = os.path.join(tmp, 'tokens.bin')
    run(os.path.join(TOP, 'tests', 'base', 'binary_tokens_fixture.py'), fixture)
    datums = os.path.join(tmp, 'datumsb.dat')
    run(os.path.join(TOP, 'tools', 'gen_datums.py'), os.path.join(TOP, 'data', 'datums.txt'), datums)
    binaries = {'fixture': read(fixture), 'datums': read(datums),
                'codepage': read(os.path.join(data_dir, 'codepage1256.dat')),
                'strings4': bt.Writer().add(bt.int32(1), bt.string('abc', 4), bt.string('', 4)).data()}
    for name, data in binaries.items():
        for mode in (0x01, 0x03, 0x05, 0x0D, 0x31, 0x41):
            write(os.path.join(out, 'fichero', '%s-%02x' % (name, mode)),
                  bytes([mode, 4, 4, len(every)]) + every + data)
    for mode in (0x00, 0x02, 0x04, 0x0E, 0x80):
        write(os.path.join(out, 'fichero', 'text-%02x' % mode), bytes([mode, 2, 2, len(every)]) + every + TEXT_TOKENS)
        lines = bytes([13, 14, 15, 16, 17, 18, 10, 4])
        write(os.path.join(out, 'fichero', 'lines-%02x' % mode), bytes([mode, 0, 0, len(lines)]) + lines + TEXT_TOKENS)


def languages(out, tmp):
    registry = os.path.join(TOP, 'engine', 'base', 'LineasIdioma.def')
    full = os.path.join(tmp, 'idioma.def')
    run(os.path.join(TOP, 'tools', 'gen_idioma_def.py'), registry, full)
    # The rows of "Windows" (the tool wants all 17) and two more give a small file of every section.
    with open(registry, encoding='utf-8') as f:
        rows = [line for line in f if line.startswith('IDIOMA_LINEA')]
    windows = [r for r in rows if r.startswith("IDIOMA_LINEA('B'")]
    others = [r for r in rows if not r.startswith("IDIOMA_LINEA('B'")]
    small_registry = os.path.join(tmp, 'small.def')
    with open(small_registry, 'w', encoding='utf-8') as f:
        f.writelines(windows + others[:2])
    small = os.path.join(tmp, 'idioma-small.def')
    run(os.path.join(TOP, 'tools', 'gen_idioma_def.py'), small_registry, small)
    for name, path in (('full', full), ('small', small)):
        data = read(path)
        for header in (bytes(7), bytes([1, 0, 0, 0, 0, 0, 0]), bytes([0x10, 40, 0, 0xFF, 200, 0, 1]),
                       bytes([0x30, 64, 0, 0, 0, 0, 0])):
            write(os.path.join(out, 'idioma', '%s-%02x' % (name, header[0])), header + data)


def loader_bmps(out):
    """BMP files of each depth for the platform's loader, from tools/write_images.py."""
    import write_images as wi  # noqa: E402
    rows = [[(x * 5 + y * 3) % 4 for x in range(5)] for y in range(3)]
    for bpp, table in ((1, [0, 16777215]), (4, [0, 255, 65280, 16711680]), (8, [0, 255, 65280, 16711680]),
                       (24, []), (32, [])):
        write(os.path.join(out, 'bmp', '%d' % bpp), wi.bmp({'width': 5, 'height': 3, 'bpp': bpp, 'table': table,
                                                           'pixels': rows}))
    write(os.path.join(out, 'bmp', '16-565'), wi.bmp({'width': 5, 'height': 3, 'bpp': 16, 'top_down': True,
                                                      'masks': [0xF800, 0x07E0, 0x001F], 'pixels': rows}))


def images(out):
    """Image files from tools/write_images.py, each after its reader's option byte."""
    import write_images as wi  # noqa: E402
    row = [[(x * 3 + y) % 4 for x in range(7)] for y in range(5)]
    seeds = {
        'bmp24': (0, wi.bmp({'width': 3, 'height': 2, 'bpp': 24, 'pixels': [[1, 2, 3], [4, 5, 6]]})),
        'bmp8-gap': (0, wi.bmp({'width': 7, 'height': 5, 'bpp': 8, 'table': [0, 255, 65280, 16711680],
                                'pixels': row, 'gap': 5})),
        'bmp16': (0, wi.bmp({'width': 2, 'height': 2, 'bpp': 16, 'masks': [63488, 2016, 31], 'top_down': True,
                             'pixels': [[1, 2], [3, 4]]})),
        'bmp-core': (0, wi.bmp({'width': 9, 'height': 2, 'bpp': 1, 'header': 12, 'table': [0, 16777215],
                                'pixels': [[1, 0, 1, 0, 1, 0, 1, 0, 1], [0] * 9]})),
        'bmp-inner': (1, wi.bmp({'width': 2, 'height': 1, 'bpp': 4, 'table': [0, 1], 'pixels': [[1, 0]]})[14:]),
        'rbmp': (2, wi.rbmp({'width': 3, 'height': -2, 'pixels': [[1, 2, 3], [4, 5, 6]], 'alpha': [[0, 9, 255], [1, 2, 3]]})),
        'gif': (3, wi.gif({'width': 7, 'height': 5, 'table': [0, 255, 65280, 16711680], 'pixels': row})),
        'gif-interlaced': (3, wi.gif({'width': 7, 'height': 5, 'interlaced': True, 'transparent': 1, 'local': True,
                                      'table': [0, 255, 65280, 16711680], 'pixels': row})),
        'mask-bmp': (4, wi.bmp({'width': 7, 'height': 5, 'bpp': 8, 'table': [0, 255, 65280, 16711680], 'pixels': row})),
        'mask-gif': (7, wi.gif({'width': 7, 'height': 5, 'table': [0, 255, 65280, 16711680], 'pixels': row})),
    }
    for name, (option, data) in seeds.items():
        write(os.path.join(out, 'imagen', name), bytes([option]) + data)


def pngs(out, tmp):
    """The PNG plug-in's fixtures from tools/write_png_fixtures.py, each after an option byte."""
    # pypng is Debian's package: the system interpreter has it whichever one runs this script.
    subprocess.run(['/usr/bin/python3', os.path.join(TOP, 'tools', 'write_png_fixtures.py'), tmp], check=True,
                   stdout=subprocess.DEVNULL)
    for i, path in enumerate(sorted(glob.glob(os.path.join(tmp, '*.png')))):
        data = read(path)
        if len(data) <= MAX_SEED:
            write(os.path.join(out, 'png', os.path.basename(path)), bytes([(i * 37) & 0xFF]) + data)


def tiff(width, height, samples, photometric, tile=0, planes=1, colormap=False):
    """An uncompressed little-endian TIFF of 8-bit samples in strips of 4 rows or square tiles."""
    per_pixel = samples if planes == 1 else 1
    bw, bh = (tile, tile) if tile else (width, 4)
    blocks = []
    for p in range(planes):
        for y0 in range(0, height, bh):
            for x0 in range(0, width if tile else 1, bw if tile else 1):
                rows = bh if tile else min(bh, height - y0)
                blocks.append(bytes(((x0 + x) * 7 + (y0 + y) * 3 + (p + s) * 50) & 255
                                    for y in range(rows) for x in range(bw) for s in range(per_pixel)))
    data = b''.join(blocks)
    offsets, pos = [], 8
    for b in blocks:
        offsets.append(pos)
        pos += len(b)
    extra = b''
    entries = []  # (tag, type, count, values)
    entries.append((256, 4, 1, [width]))
    entries.append((257, 4, 1, [height]))
    entries.append((258, 3, samples, [8] * samples))
    entries.append((259, 3, 1, [1]))
    entries.append((262, 3, 1, [photometric]))
    entries.append((277, 3, 1, [samples]))
    entries.append((284, 3, 1, [2 if planes > 1 else 1]))
    if tile:
        entries.append((322, 4, 1, [tile]))
        entries.append((323, 4, 1, [tile]))
        entries.append((324, 4, len(offsets), offsets))
        entries.append((325, 4, len(blocks), [len(b) for b in blocks]))
    else:
        entries.append((273, 4, len(offsets), offsets))
        entries.append((278, 4, 1, [4]))
        entries.append((279, 4, len(blocks), [len(b) for b in blocks]))
    if colormap:
        entries.append((320, 3, 768, [i * 257 for i in range(256)] + [(255 - i) * 257 for i in range(256)] +
                        [(i // 2) * 257 for i in range(256)]))
    if samples == 4:
        entries.append((338, 3, 1, [2]))
    entries.sort()
    ifd_at = pos
    values_at = ifd_at + 2 + 12 * len(entries) + 4
    ifd = struct.pack('<H', len(entries))
    for tag, kind, count, values in entries:
        packed = b''.join(struct.pack('<I' if kind == 4 else '<H', v) for v in values)
        if len(packed) <= 4:
            ifd += struct.pack('<HHI', tag, kind, count) + packed.ljust(4, b'\0')
        else:
            ifd += struct.pack('<HHII', tag, kind, count, values_at + len(extra))
            extra += packed
    ifd += struct.pack('<I', 0)
    return b'II*\0' + struct.pack('<I', ifd_at) + data + ifd + extra


def jpegs_tiffs(out, tmp):
    """TIFF files written here (grey strips, RGB tiles, RGBA in planes, palette) and, when GDAL is
    installed, JPEGs (grey, colour, progressive) and compressed TIFFs it makes of them, each after
    an option byte."""
    files = {
        'grey-strips.tif': tiff(13, 9, 1, 1),
        'rgb-tiles.tif': tiff(40, 20, 3, 2, tile=16),
        'rgba-planes.tif': tiff(17, 6, 4, 2, tile=16, planes=4),
        'palette.tif': tiff(9, 9, 1, 3, colormap=True),
        'white.tif': tiff(5, 7, 1, 0),
    }
    os.makedirs(tmp, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(tmp, name), 'wb') as f:
            f.write(data)
    if shutil.which('gdal_translate'):
        made = [('grey.jpg', 'grey-strips.tif', '-of JPEG'), ('rgb.jpg', 'rgb-tiles.tif', '-of JPEG'),
                ('progressive.jpg', 'rgb-tiles.tif', '-of JPEG -co PROGRESSIVE=ON'),
                ('lzw.tif', 'rgb-tiles.tif', '-co COMPRESS=LZW'),
                ('deflate-tiles.tif', 'grey-strips.tif', '-co COMPRESS=DEFLATE -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16'),
                ('jpeg-ycbcr.tif', 'rgb-tiles.tif', '-co COMPRESS=JPEG -co PHOTOMETRIC=YCBCR')]
        for name, source, options in made:
            subprocess.run('gdal_translate -q %s %s %s' % (options, source, name), shell=True, cwd=tmp,
                           env=dict(os.environ, GDAL_PAM_ENABLED='NO'), check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for i, path in enumerate(sorted(glob.glob(os.path.join(tmp, '*')))):
        target = 'jpeg' if path.endswith('.jpg') else 'tiff'
        data = read(path)
        if len(data) <= MAX_SEED:
            write(os.path.join(out, target, os.path.basename(path)), bytes([(i * 53) & 0xFF]) + data)


def waypoint_files(out):
    """Waypoint text files from tools/write_waypoints.py: own format (after the header-only option
    byte), OziExplorer lines (after the header line that the target adds) and LOC files."""
    import write_waypoints as ww  # noqa: E402
    fixture = {'waypoints': [{'name': 'My pt', 'lat': 41.5, 'lon': -2.25, 'ele': 12.5, 'time': '2020-05-06T07:08:09Z',
                           'cmt': 'a comment'}, {'name': 'B', 'lat': -33.5, 'lon': 151.25}], 'count': 3}
    wpt = '\r\n'.join(ww.wpt(fixture, '\r\n')).encode('latin-1')
    extra = b'\r\nw Flag,1,250.5,0,255,1,39,http://x,50.0,\r\na file.txt\r\nm,M1,c,A,41,2,100,Sym,1,5,0,0,1,7\r\n'
    for option in (0, 1):
        write(os.path.join(out, 'wpt', 'plain-%d' % option), bytes([option]) + wpt + extra)
    ozi = '\r\n'.join(ww.ozi(fixture, '\r\n')[1:]).encode('latin-1')
    write(os.path.join(out, 'ozi', 'plain'), ozi + b'\r\n' + b'9,WIDE,40,3' + b',' * 30 + b'\r\n')
    write(os.path.join(out, 'loc', 'plain'), '\n'.join(ww.loc(fixture, '\n')).encode('utf-8'))


def colour_scale(low, high, stops):
    """A colour-scale file: version 1, the range, the count, then per stop colour, absolute flag
    and the absolute and relative values."""
    data = struct.pack('<iddi', 1, low, high, len(stops))
    for colour, absolute, value_abs, value_rel in stops:
        data += struct.pack('<i?dd', colour, absolute, value_abs, value_rel)
    return data


def font(width, height, first, last):
    """A texture font file: the header, one glyph per code addressing its own cell, the texture."""
    cells = width // 4
    glyphs = b''
    for c in range(first, last + 1):
        i = (c - first) % max(cells, 1)
        glyphs += struct.pack('<6f', 4 / width, 1.0, i * 4 / width, 0.0, (i + 1) * 4 / width, 1.0)
    texels = b''.join(bytes((255, (x * 29) & 0xFF)) for x in range(width * height))
    return struct.pack('<6i', 0, width, height, first, last, 0) + glyphs + texels


COMMANDS_3DI = [
    b'; an arrow\r\n#define L=20\r\nVERSION=1\r\nCENTER=[10,0,0]\r\nCOLOR=(255,0,0)\r\n'
    b'PRISM=[5,0,1]:[L,4,2]:0\r\nCOLOR=(-1,256,0)\r\nTRIANGLE=[0,0,0]:[L,0,0]:[0,5,0]\r\n',
    b'PUSHTRANS=[1,2,3]\r\nPUSHTURN=[0,0,1]|90\r\nPUSHSCALE=2\r\nSPHERE=[0,0,0]:1\r\nPOP\r\nPOP\r\nPOP\r\n',
    b'TEXTURET="pic.bmp",1,-1,1\r\nQUAD=[0,0,0]:[1,0,0]:[1,1,0]:[0,1,0]\r\nDISK=[0,0,0]:[0,0,1]:2\r\n'
    b'TEXTURET=sub\\pic.bmp\r\nTEXTURET=..\\outside.bmp\r\n',
    b'XTRUSION=[0,0,0]|[0,0,0]:[1,0,0]:[1,1,0]:[0,1,0]:[0,0,0]|[0,0,0]:1:[0,0,5]:0.2|1\r\n'
    b'REVOLUTION=[0,0,0]|[0,0,1]|[1,0,0]:[2,0,1]:[1,0,2]\r\nCONE=[0,0,0]:[0,0,1]:1:0\r\n'
    b'CYLINDER=[0,0,0]:[0,0,1]:1\r\nELIPSOID=[0,0,0]:[1,0,0]:[0,1,0]:1:2:3\r\nCUBE=[0,0,0]:2:0\r\n'
    b'LINE=[0,0,0]:[1,1,1]\r\nCIRCLE=[0,0,0]:[0,1,0]:3\r\nLINEWIDTH=2.5\r\nSCALE=0.5\r\nRENDER=0\r\n',
    b'SPHERE [0,0,0]:1\r\nBOGUS=1\r\nXTRUSION=[0,0,0]|[1,0,0]\r\nPUSHTRANS=[0,0,0]\r\n',
]

VRML = [
    b'#VRML V2.0 utf8\nWorldInfo {\n info [ entrypoint(WGS84): 2.15 deg 41.38 deg ]\n}\n'
    b'DirectionalLight { direction 0 0 -1 }\nShape {\n  appearance Appearance {\n'
    b'    material Material { diffuseColor 1 0 0 }\n    texture ImageTexture { url "pic.bmp" }\n  }\n'
    b'  geometry IndexedFaceSet {\n    coord Coordinate {\n      point [ 0 0 0, 1 0 0, 1 1 0 ]\n    }\n'
    b'    coordIndex [ 0, 1, 2, -1 ]\n    normal Normal { vector [ 0 0 1 ] }\n'
    b'    texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1 ] }\n    convex TRUE\n  }\n}\n',
    b'#VRML V2.0 utf8\nShape {\n geometry Box { }\n}\nShape {\n appearance A {\n'
    b'  texture T { url "..\\outside.bmp" }\n }\n}\n',
    b'#VRML V2.0 utf8\nTransform { children [\nShape {\n geometry G {\n  coord C { pointx [ 1 ] }\n',
]


def polylines(out, tmp):
    """The polyline blocks of tests/tracks/polilinea_fixtures.py, each under the options it needs."""
    folder = os.path.join(tmp, 'polilineas')
    os.makedirs(folder)
    run(os.path.join(TOP, 'tests', 'tracks', 'polilinea_fixtures.py'), folder)
    options = {'grados.bin': 1, 'utm.bin': 0, 'version20.bin': 7, 'version21.bin': 7, 'negativo.bin': 1, 'grande.bin': 1}
    for name, mode in options.items():
        write(os.path.join(out, 'polilinea', name), bytes([mode]) + read(os.path.join(folder, name)))
SKIN_XML = [
    b'<?xml version="1.0" encoding="windows-1252"?>\n<skin version="294" defaultSkinName="default" '
    b'fontName="Arial" bitmapExtension="bmp" carMapPosition="50;50" />\n',
    b'<page id="main" background="#FF0000,#800000" border="Solid 1 #000000" >\n'
    b'  <box layout="vertical" padding="2,2,2,2" >\n'
    b'    <button id="ok" text="&lt;OK&gt;" shortcut="ctrl+vk_return" background="!tile.bmp" />\n'
    b'    <label text=\'caf\xe9\' border="Round 2 #00FF00 6" visible="true" />\n'
    b'  </box>\n</page>\n',
    b'<list >' + b'<item icon="icons[3,16,16]" />' * 20 + b'</list>',
]


def skin_records(out):
    """The records of a page in the order the fuzz target reads them, at scales 1 and 2."""
    for scale in (1, 2):
        data = b''.join([
            wsr.background(1, 0x0000FF, '', 0x80), wsr.background(2, 0, 'btn.bmp'), wsr.background(3, 0, 'tile'),
            wsr.background(), wsr.background(0, 0x123456, '', 7),
            wsr.border(2 * scale, 5, 0, 0xFFFFFF, 255, 4 * scale, scale), wsr.border(scale, 2, 0xFF, 0, 255, 8 * scale, scale),
            wsr.border(), wsr.border(3 * scale, 3, scale=scale), wsr.border(0, 11, scale=scale),
            wsr.padding(scale, 2 * scale, 3 * scale, 4 * scale, 5 * scale, scale),
            wsr.margin(6 * scale, 7 * scale, 8 * scale, 9 * scale, scale),
            wsr.font('Tahoma', 14, True, False, True, 7),
            wsr.shortcut('ctrl+shift+vk_up'),
        ])
        write(os.path.join(out, 'skin_records', 'page-%d' % scale), bytes([scale - 1]) + data)
        write(os.path.join(out, 'skin_records', 'short-%d' % scale), bytes([scale - 1]) + data[:len(data) // 2])


def element_seeds(out, data_dir):
    """The element target: a page file (first byte 0, day) and one common record after its marker
    and tag (first byte 0x80), from its id on."""
    page = (b'<page id="p" >\n  <box id="b" padding="4,2" border="Solid 1 #000000" >\n'
            b'    <label id="l" width="40,60" label="Go" onCommand="go" align="Center" />\n  </box>\n</page>\n')
    write(os.path.join(out, 'elemento', 'page'), b'\x00' + page)
    with open(os.path.join(data_dir, 'symbols', 'skins', 'default', 'skin.xml'), 'rb') as f:
        write(os.path.join(out, 'elemento', 'skin'), b'\x01' + f.read())
    label = wsr.element('label', 'ok', bounds=(1, 2, 30, 40, 0, 0, 5000, 5000),
                        borders=[wsr.border(1, 1, 0xFF, 0xFF00, 255, 4)] * 5,
                        padding_record=wsr.padding(1, 2, 3, 4, 5), margin_record=wsr.margin(1, 2, 3, 4),
                        backgrounds=[wsr.background(1, 0x102030, '', 255)] * 5, pack=1, align=2,
                        font_record=wsr.font('Arial', 12, True), shortcut_record=wsr.shortcut('ctrl+F'), flex=2,
                        image='arrow.rbmp', label='Go', on_command='go', on_context_menu_command='menu',
                        timer_timeout=250, focusable=True)
    # The record from its id on: without the marker and the tag.
    record = label[len(wsr.byte(42) + bt.string('label')):]
    write(os.path.join(out, 'elemento', 'record'), b'\x80' + record)
    write(os.path.join(out, 'elemento', 'record-scaled'), b'\x84' + record)
    write(os.path.join(out, 'elemento', 'record-short'), b'\x80' + record[:60])


def app_pages(out, data_dir):
    """The program's pages: each shipped page file after its page's byte (with a box kind or an
    option count above it) and a screen of 320 rows, and a page lacking every element."""
    names = ['pageSplash', 'pageVolume', 'pageMessageBox', 'pageInputBox', 'pageInputOptionsBox', 'pageLoading',
             'pageHelpAbout', 'pageAlarm', 'pageAdvice', 'pageMenuSkinManager']
    for i, name in enumerate(names):
        with open(os.path.join(data_dir, 'symbols', 'skins', 'default', name + '.xml'), 'rb') as f:
            page = f.read()
        for extra in (0, 4):
            write(os.path.join(out, 'paginas_app', '%s-%d' % (name, extra)), bytes([i + len(names) * extra, 39]) + page)
        write(os.path.join(out, 'paginas_app', name + '-empty'), bytes([i + len(names), 39]) + b'<page id="x" />')


def address_page(out, data_dir):
    """The address page: the shipped pageMenuAddress after each mode's byte and a screen of 320
    rows, one holding the key template and the back key inside the letter box, and a page
    lacking every element."""
    with open(os.path.join(data_dir, 'symbols', 'skins', 'default', 'pageMenuAddress.xml'), 'rb') as f:
        page = f.read()
    for mode in range(5):
        write(os.path.join(out, 'pagina_direccion', 'mode-%d' % mode), bytes([mode, 39]) + page)
    inside = (b'<page id="pageMenuAddress"><box id="boxKeyboard"><box id="boxKeyboardAlphabetic">'
              b'<button id="btnTemplateKey" /><button id="btnKeyBack" /></box></box></page>')
    write(os.path.join(out, 'pagina_direccion', 'keys-inside'), bytes([0, 39]) + inside)
    write(os.path.join(out, 'pagina_direccion', 'empty'), bytes([2, 39]) + b'<page id="x" />')


def main_page(out, data_dir):
    """The main page: the shipped pageMain after its mode byte (on-road or off-road, navigating or
    not) and a screen of 320 rows, and a page lacking every element."""
    with open(os.path.join(data_dir, 'symbols', 'skins', 'default', 'pageMain.xml'), 'rb') as f:
        page = f.read()
    for mode in range(4):
        write(os.path.join(out, 'pagina_main', 'pageMain-%d' % mode), bytes([mode, 39]) + page)
    write(os.path.join(out, 'pagina_main', 'pageMain-empty'), bytes([0, 39]) + b'<page id="x" />')


def vehicle_points(out):
    """The car position settings over an 800 x 480 view: the rectangle's four 16-bit sides, then
    the setting's text."""
    rect = struct.pack('<hhhh', 0, 0, 800, 480)
    for name, text in {'default': b'50;50', 'low': b'50;70', 'three': b'50;50;50', 'old': b'50x70',
                       'negative': b'-50;200', 'empty': b';'}.items():
        write(os.path.join(out, 'posicion_vehiculo', name), rect + text)


def sdl_input(out):
    """SDL events for the input translation: the type choice (twice the index in its list), then
    the event's own bytes as SDL lays them out."""
    head = lambda kind: struct.pack('<III', kind, 0, 1)
    seeds = {
        'button': bytes([2]) + head(0x401) + struct.pack('<IBBBBii', 0, 1, 1, 1, 0, 10, 20),
        'wheel': bytes([6]) + head(0x403) + struct.pack('<IiiIffii', 0, 0, -2, 0, 0.0, -2.0, 5, 6),
        'key': bytes([8]) + head(0x300) + struct.pack('<BBxxiiHxxI', 1, 0, 4, ord('a'), 0x100, 0),
        'text': bytes([12]) + head(0x303) + 'a\u00f1o \u20ac \u03a9'.encode('utf-8').ljust(32, b'\0'),
        'size': bytes([14]) + head(0x200) + struct.pack('<BBBBii', 6, 0, 0, 0, 320, 240),
    }
    for name, data in seeds.items():
        write(os.path.join(out, 'sdl_input', name), data)


def requests(out):
    """Requests of other programs: 0 and a request, or 1 to 4 and a waypoint change (codes 12, 13,
    16, 18)."""
    seeds = {
        'hello': b'\0' + b'0',
        'add': b'\0' + b'6,2.5,41.25,100,Casa,comentario,flag',
        'read': b'\0' + b'5,0',
        'delete': b'\0' + b'7,Casa',
        'count': b'\0' + b'4',
        'bad-number': b'\0' + b'6,1e999,0,0,x',
        'change-add': b'\1' + b'Casa,comentario,2.5,41.5,100,flag',
        'change-delete': b'\2' + b'Casa',
        'change-move': b'\3' + b'Casa,3,42,7',
        'change-message': b'\4' + b'text|caption|48|5',
    }
    for name, data in seeds.items():
        write(os.path.join(out, 'peticiones', name), data)


def api_requests(out):
    """The bytes of other programs' requests as they arrive: each letter's form, a cut line, a
    long text and a zero byte."""
    seeds = {
        'function': b'F|3,1',
        'command': b'I|101',
        'file': b'D|\\My Documents\\a.gpx',
        'nmea': b'E|$GPRMC,221320.00,A,4122.800,N,00210.200,E,0.0,0.0,141123,,*00',
        'place': b'S|2.17,41.38,,,Casa',
        'line': b'F|0\nF|1',
        'long': b'F|' + b'a' * 300,
        'zero': b'F\0|0',
        'quit': b'R|',
    }
    for name, data in seeds.items():
        write(os.path.join(out, 'peticion_api', name), data)


def compiled_pages(out):
    """Compiled pages (first byte the options, day at scale 1): a page of nested boxes with a
    scrolling box and a table, the same cut short, without its end byte, and with a child count
    beyond its bytes; a page with a list box, whole and cut short."""
    def box(id_, layout=0, children=(), columns=4, rows=4, scroll=b''):
        return b''.join([wsr.element('box', id_, bounds=(0, 0, 40, 20, 0, 0, 5000, 5000), focusable=True),
                         bt.int32(layout), bt.int32(columns), bt.int32(rows), bt.int32(0), bt.boolean(False),
                         bt.int32(len(children)), scroll] + list(children))
    scroll = bt.boolean(True) + bt.int32(100) + bt.boolean(True) + bt.boolean(True) + bt.int32(0)
    body = box('body', 7, [box('grid', 8, [box('c%d' % i) for i in range(6)], 3, 2),
                           box('rows', 0, [box('r1', 2), box('r2', 2)])], scroll=scroll)
    page = b''.join([wsr.element('page', 'pageF', bounds=(0, 0, 0, 0, 0, 0, 5000, 5000)), bt.int32(0), bt.int32(4),
                     bt.int32(4), bt.int32(0), bt.boolean(False), bt.int32(2), body, box('footer', 2),
                     bt.boolean(True), b'_'])
    write(os.path.join(out, 'pagina', 'sample'), b'\0' + page)
    # A list box beside a bar of buttons, whole and cut inside the list's own fields.
    lista = b''.join([wsr.element('page', 'pageF', bounds=(0, 0, 0, 0, 0, 0, 5000, 5000)), bt.int32(0), bt.int32(4),
                      bt.int32(4), bt.int32(0), bt.boolean(False), bt.int32(2), wsr.sample_listbox(), box('footer', 2),
                      bt.boolean(True), b'_'])
    write(os.path.join(out, 'pagina', 'listbox'), b'\0' + lista)
    write(os.path.join(out, 'pagina', 'listbox-short'), b'\0' + lista[:len(lista) - 40])
    write(os.path.join(out, 'pagina', 'sample-night-2'), b'\5' + page)
    write(os.path.join(out, 'pagina', 'short'), b'\0' + page[:len(page) * 2 // 3])
    write(os.path.join(out, 'pagina', 'no-end'), b'\0' + page[:-1] + b'x')
    # Every widget once, after the page's fields, as the skin engine writes them.
    for scale in (1, 2):
        widgets = b''.join([wsr.element('page', 'pageF', bounds=(0, 0, 0, 0, 0, 0, 5000 * scale, 5000 * scale),
                                        scale=scale), bt.int32(0), bt.int32(4), bt.int32(4), bt.int32(0),
                            bt.boolean(False), bt.int32(7), wsr.widgets(scale), bt.boolean(True), b'_'])
        options = b'\0' if scale == 1 else b'\4'
        write(os.path.join(out, 'pagina', 'widgets-%d' % scale), options + widgets)
        write(os.path.join(out, 'pagina', 'widgets-short-%d' % scale), options + widgets[:len(widgets) * 3 // 4])
        # The menus, sliding and value widgets, radio buttons and separators, whole and cut short.
        controls = b''.join([wsr.element('page', 'pageF', bounds=(0, 0, 0, 0, 0, 0, 5000 * scale, 5000 * scale),
                                         scale=scale), bt.int32(0), bt.int32(4), bt.int32(4), bt.int32(0),
                             bt.boolean(False), bt.int32(7), wsr.controls(scale), bt.boolean(True), b'_'])
        write(os.path.join(out, 'pagina', 'controls-%d' % scale), options + controls)
        write(os.path.join(out, 'pagina', 'controls-short-%d' % scale), options + controls[:len(controls) * 2 // 3])
        # The text box, the combo box and the keyboard box, whole and cut short.
        editors = b''.join([wsr.element('page', 'pageF', bounds=(0, 0, 0, 0, 0, 0, 5000 * scale, 5000 * scale),
                                        scale=scale), bt.int32(0), bt.int32(4), bt.int32(4), bt.int32(0),
                            bt.boolean(False), bt.int32(3), wsr.sample_textbox(scale), wsr.sample_combobox(scale),
                            wsr.sample_keyboardbox(scale), bt.boolean(True), b'_'])
        write(os.path.join(out, 'pagina', 'editors-%d' % scale), options + editors)
        write(os.path.join(out, 'pagina', 'editors-short-%d' % scale), options + editors[:len(editors) * 2 // 3])
    empty = wsr.element('page', 'pageF')
    count = len(empty) + 16 + 1
    write(os.path.join(out, 'pagina', 'count'), b'\0' + page[:count] + bt.int32(0x0FFFFFFF) + page[count + 4:])


def riff_chunk(tag, body):
    return tag + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')


def riff_wave(chunks):
    body = b'WAVE' + b''.join(chunks)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def sounds(out, tmp):
    """The wav target: 0 and a WAVE file, or 1 and an OGG file that oggenc writes (when installed)."""
    pcm16 = riff_wave([riff_chunk(b'fmt ', struct.pack('<HHIIHH', 1, 2, 8000, 32000, 4, 16)),
                       riff_chunk(b'data', bytes(range(16)))])
    pcm8 = riff_wave([riff_chunk(b'fmt ', struct.pack('<HHIIHH', 1, 1, 11025, 11025, 1, 8)),
                      riff_chunk(b'LIST', b'abc'), riff_chunk(b'data', b'\x80\x90\x70')])
    write(os.path.join(out, 'wav', 'pcm16-stereo'), b'\0' + pcm16)
    write(os.path.join(out, 'wav', 'pcm8-list'), b'\0' + pcm8)
    if shutil.which('oggenc') is None:
        return
    os.makedirs(tmp, exist_ok=True)
    ogg = os.path.join(tmp, 'tone.ogg')
    subprocess.run([sys.executable, os.path.join(TOP, 'tools', 'write_sound_pack.py'), 'ogg', ogg, '8000', '1',
                    '200'], check=True)
    write(os.path.join(out, 'wav', 'ogg-mono'), b'\1' + read(ogg))


def menus(out, data_dir):
    """Binary menus of every version, a key file and a deep chain from the menu writer, then the
    shipped XML menus and the reader's XML fixture."""
    for version in range(0, 7):
        write(os.path.join(out, 'menus', 'v%d' % version), b'\x00' + wm.menu(wm.sample(), version, header=9))
    write(os.path.join(out, 'menus', 'keys'), b'\x00' + wm.menu(wm.keys([0x2000 | 65, 113, -1, 2**31 - 1]), 6))
    write(os.path.join(out, 'menus', 'deep'), b'\x00' + wm.menu(wm.Chain(34), 3))
    for name in ('SkMenuPPC.cxml', 'SkMenuPPC2.cxml'):
        write(os.path.join(out, 'menus', name), b'\x01' + read(os.path.join(data_dir, name)))
    write(os.path.join(out, 'menus', 'forms.cxml'), b'\x01' + read(os.path.join(TOP, 'tests', 'data', 'menus', 'forms.cxml')))


# Map calibration texts as TMapa::Graba_IMP2 writes them (geographic with limits, transparency,
# offset and polygon; UTM 25 S with a polygon; a raw calibration written back as degrees; an
# automatic zone), and untagged files, each after the target's reader byte.
IMP_TAGGED = [
    ('geographic', b'Velantis MAP File\r\n<Header>\r\nVersion=2\r\nVerVelantis=6.71\r\nProjection=1,Lat/Long,\r\nCoordinates=1\r\nDatum=WGS 84\r\nMaxZoomLevel=20.000\r\nMinZoomLevel=0.500\r\n</Header>\r\n<Map>\r\nBitmap=g.bmp\r\nBitsPerPixel=24\r\nBitmapWidth=1000\r\nBitmapHeight=800\r\nTransparentColor=255\r\nTolTransparentColor=3\r\nReloadTime=90.0\r\nType=10\r\n</Map>\r\n<Calibration>\r\nP0=0.00000000,0.00000000,A,10.00000000,50.00000000\r\nP1=1000.00000000,0.00000000,A,11.00000000,50.00000000\r\nP2=0.00000000,800.00000000,A,10.00000000,49.00000000\r\nOffset=0.00100000,-0.00200000\r\n</Calibration>\r\n<MainPolygonBitmap>\r\nM0=499.0,398.4\r\nM1=749.0,398.4\r\nM2=749.0,598.4\r\n</MainPolygonBitmap>\r\n'),
    ('utm-25s', b'Velantis MAP File\r\n<Header>\r\nVersion=2\r\nVerVelantis=6.71\r\nProjection=0,UTM,25,S,\r\nCoordinates=0\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=u.bmp\r\nBitsPerPixel=0\r\nBitmapWidth=1000\r\nBitmapHeight=800\r\nTransparentColor=8995607\r\nTolTransparentColor=0\r\nType=10\r\n</Map>\r\n<Calibration>\r\nP0=0.00000000,0.00000000,25M,288000.00000000,9120000.00000000\r\nP1=1000.00000000,0.00000000,25M,298000.00000000,9120000.00000000\r\nP2=0.00000000,800.00000000,25M,288000.00000000,9112000.00000000\r\nP3=1000.00000000,800.00000000,25M,298000.00000000,9112000.00000000\r\n</Calibration>\r\n<MainPolygonBitmap>\r\nM0=10.0,10.0\r\nM1=990.0,10.0\r\nM2=500.0,790.2\r\n</MainPolygonBitmap>\r\n'),
    ('raw', b'Velantis MAP File\r\n<Header>\r\nVersion=2\r\nVerVelantis=6.71\r\nProjection=0,UTM,32,N,\r\nCoordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=r.bmp\r\nBitsPerPixel=0\r\nBitmapWidth=1000\r\nBitmapHeight=800\r\nTransparentColor=8995607\r\nTolTransparentColor=0\r\nType=10\r\n</Map>\r\n<Calibration>\r\nP0=0.00000000,0.00000000,A,9.00000000,45.15347718\r\nP1=1000.00000000,0.00000000,A,9.12721886,45.15340632\r\nP2=0.00000000,800.00000000,A,9.00000000,45.08146325\r\n</Calibration>\r\n'),
    ('automatic', b'Velantis MAP File\r\n<Header>\r\nVersion=2\r\nVerVelantis=6.71\r\nProjection=19,Automatic,32,N,\r\nCoordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=a.bmp\r\nBitsPerPixel=0\r\nBitmapWidth=95\r\nBitmapHeight=90\r\nTransparentColor=8995607\r\nTolTransparentColor=0\r\nType=10\r\n</Map>\r\n<Calibration>\r\nP0=0.00000000,0.00000000,A,5.74166666,50.19166666\r\nP1=95.00000000,0.00000000,A,6.53333333,50.19166666\r\nP2=95.00000000,90.00000000,A,6.53333333,49.44166666\r\nP3=0.00000000,90.00000000,A,5.74166666,49.44166666\r\n</Calibration>\r\n'),
]
IMP_UNTAGGED = [
    ('minimal', b'img.bmp\n100\n200\n500000\n5000000\n900\n800\n508000\n4994000\nx\n1000\n1000\n31T\n0\n'),
    ('points', b'img.bmp\n100\n200\n500000\n5000000\n900\n800\n508000\n4994000\nx\n1000\n1000\n31T\n0\n0,UTM,31,N,\n31T\n2\n3\n0\n0\n500000\n5000000\n31T\n1000\n0\n510000\n5000000\n31T\n0\n1000\n500000\n4990000\n31T\n8\n'),
]


def calibration_texts(out):
    for name, text in IMP_TAGGED:
        write(os.path.join(out, 'imp', 'tagged-' + name), b'\x00' + text)
    for name, text in IMP_UNTAGGED:
        write(os.path.join(out, 'imp', 'untagged-' + name), b'\x01' + text)


def main():
    p = argparse.ArgumentParser(description='Writes the seed inputs of the fuzz targets.')
    p.add_argument('out')
    p.add_argument('--testdata')
    p.add_argument('--data', default=os.path.join(TOP, 'data'), help='the folder of shipped data files')
    a = p.parse_args()
    if os.path.isdir(a.out):
        shutil.rmtree(a.out)
    testdata = a.testdata if a.testdata and os.path.isdir(a.testdata) else None
    with tempfile.TemporaryDirectory() as tmp:
        xml(a.out, testdata)
        gpx_kml(a.out, testdata)
        nmea(a.out, testdata)
        sirf(a.out, testdata)
        flight_instruments(a.out)
        devices(a.out, testdata)
        satellites(a.out, testdata)
        garmin(a.out, testdata)
        archives(a.out, os.path.join(tmp, 'archives'))
        symbols(a.out, tmp)
        containers(a.out)
        tokens(a.out, tmp, a.data)
        languages(a.out, tmp)
        polylines(a.out, tmp)
        sounds(a.out, os.path.join(tmp, 'sounds'))
        pngs(a.out, os.path.join(tmp, 'png'))
        jpegs_tiffs(a.out, os.path.join(tmp, 'jpeg_tiff'))
    images(a.out)
    waypoint_files(a.out)
    skin_records(a.out)
    compiled_pages(a.out)
    requests(a.out)
    api_requests(a.out)
    channel_lists(a.out)
    tracking(a.out)
    http_answers(a.out)
    for i, text in enumerate(SKIN_XML):
        write(os.path.join(a.out, 'skin_xml', '%d.xml' % i), text)
    for path in sorted(glob.glob(os.path.join(a.data, 'symbols', 'skins', '**', '*.xml'), recursive=True)):
        write(os.path.join(a.out, 'skin_xml', 'shipped-' + os.path.basename(path)), read(path))
    sheet = read(os.path.join(a.data, 'symbols', 'skins', 'default', 'styles.css'))
    for page, name in (('pageSample.xml', 'sample'), ('pageSample2.xml', 'sample2'), ('pageSample3.xml', 'sample3')):
        sample = read(os.path.join(a.data, 'symbols', 'skins', 'default', page))
        for flags in (0, 1):
            write(os.path.join(a.out, 'hoja_estilos', '%s-%d' % (name, flags)), bytes([flags]) + sheet + b'\0' + sample)
    write(os.path.join(a.out, 'hoja_estilos', 'tricky'), b'\0a, b c { x: 1 @important; y } /* z { w: 2 } '
          b'#k:Landscape.c { q: 3 } } {\0<a x="0" ><b ><c class="q" id="k" x="1" /></b></a>')
    menus(a.out, a.data)
    calibration_texts(a.out)
    write(os.path.join(a.out, 'ini', 'gps.ini'), INI)
    write(os.path.join(a.out, 'escala_colores', 'hipsometrica'), colour_scale(
        0.0, 4000.0, [(0, True, -10000.0, 0.0), (0x770000, True, -5000.0, 0.0), (0xFF0000, False, 1.0, 1.0),
                      (0x00FF00, True, 1.001, 0.0), (0xFFFF00, True, 4000.0, 0.0)]))
    write(os.path.join(a.out, 'escala_colores', 'iguales'), colour_scale(-1.0, 1.0, [(255, True, 7.0, 0.0)] * 2))
    write(os.path.join(a.out, 'ini', 'gps-lf.ini'), INI.replace(b'\r\n', b'\n').rstrip(b'\n'))
    for i, (mode, text) in enumerate(PROJECTIONS):
        write(os.path.join(a.out, 'proyeccion', '%02d' % i), bytes([mode]) + text)
    write(os.path.join(a.out, 'md5', 'text'), b'\x07' + TEXT_TOKENS * 3)
    write(os.path.join(a.out, 'md5', 'block'), b'\x00' + bytes(range(256)) * 2)
    ops = bytes([0x80, 0x7C, 0x21, 0x02, 0x03, 0x20, 0x81, 0xC4, 0xFC])
    write(os.path.join(a.out, 'bits', 'ops'), bytes([len(ops)]) + ops + bytes(range(1, 40)))
    for n, t in enumerate([b'\x00photo.jpg,1,2,0,Tower, north side', b'\x01a s.wav,0',
                           b'\x02LXKR     TTAphoto.jpg,0\r\n', b'\x03' + b',' * 21 + b'x.wav,y.bmp,z.jpg']):
        write(os.path.join(a.out, 'adjuntos', 'line%d' % n), t)
    for i, text in enumerate(COMMANDS_3DI):
        for mode in (0, 1):
            write(os.path.join(a.out, '3di', '%d-%d' % (i, mode)), bytes([mode]) + text)
    for i, text in enumerate(VRML):
        for mode in (0, 1):
            write(os.path.join(a.out, 'vrml', '%d-%d' % (i, mode)), bytes([mode]) + text)
    write(os.path.join(a.out, 'bits', 'short'), bytes([2, 0x80, 0x02]) + b'\xA5\x5A\x0F')
    loader_bmps(a.out)
    sdl_input(a.out)
    element_seeds(a.out, a.data)
    app_pages(a.out, a.data)
    address_page(a.out, a.data)
    main_page(a.out, a.data)
    vehicle_points(a.out)
    write(os.path.join(a.out, 'fuente', 'small'), font(16, 4, 65, 70))
    write(os.path.join(a.out, 'fuente', 'one'), font(4, 1, 32, 32))
    write(os.path.join(a.out, 'fuente', 'short'), font(16, 4, 65, 70)[:-1])
    for i, text in enumerate((b'FF8000', b'#80FF8000', b' 1a2B3c ', b'12345')):
        write(os.path.join(a.out, 'color', '%d' % i), text)
    for i, text in enumerate((b'x,1,2.5,0,7.5', b'x,1,2,1,4,77,label', b'x,,,,,', b'x,99999999999,1e400,-1,nan,2147483648,t')):
        write(os.path.join(a.out, 'colorv', '%d' % i), text)
    for i, text in enumerate((b'21,41:3,300,', b',,5,,', b'-3,abc,99999999999,7:-2,8:0,', b'2001,169:1,703')):
        write(os.path.join(a.out, 'campos', '%d' % i), text)
    for i, text in enumerate((b'LXKR FIELD:TrkPnt:HR,Heart rate,20', b'LXKR FIELD:Wpt:x,Name, with a comma,5\r\n',
                              b'LXKR FIELD:Trk:k,name,abc', b'LXKR FIELD:a,b')):
        write(os.path.join(a.out, 'igc', '%d' % i), text)
    for version in (1, 3, 4):
        write(os.path.join(a.out, 'direcciones', 'v%d' % version), wai.index(wai.SAMPLE, version))
    write(os.path.join(a.out, 'direcciones', 'greek'), wai.index(dict(wai.SAMPLE, keyboard='**GR'), 4))
    home = 'A 41.50000000\xbaN 2.25000000\xbaE|5||||||||||-1|HOME|\r\n'.encode('latin-1')
    entry = 'A 40.12345678\xbaS 3.50000000\xbaW|0|Spain|Town||Carrer|Major|Nord|08001|x|y|12||\r\n'.encode('latin-1')
    write(os.path.join(a.out, 'geocodes', 'list'), home + entry + b'\r\n' + entry.replace(b'\r\n', b'\n'))
    write(os.path.join(a.out, 'geocodes', 'short'), b'A 1\xbaN|0|a|b|\r')
    for version in list(range(10)) + [None]:
        lines = cjt_fixtures.set_lines(version)
        write(os.path.join(a.out, 'conjunto', 'v%s.cjt' % version), ('\r\n'.join(lines) + '\r\n').encode('ascii'))
    for i, text in enumerate((b'2', b'3,0', b'3,1', b'3,2', b'3,', b'3,-1', b'3,99999999999', b'8', b'7', b',')):
        write(os.path.join(a.out, 'comandos', '%d' % i), text)
    for i, text in enumerate((b'1$PFLDA,903=Car', b'1$PFLDA,87=pic.bmp', b'1$PFLDA,906=255', b'0$PFLDA,904=Van',
                              b'1$PFLDA,903=../../x', b'1$PFLDA,87=/etc/passwd', b'1$PFLDA,906=zzz', b'1$PFLDA,=5',
                              b'1$PFLDA,9999999999=1', b'1$PFLDA,170=1', b'1$PFLDA,611=ch')):
        write(os.path.join(a.out, 'campo_texto', '%d' % i), text)
    # Place requests: the first byte picks 17, 19, 20 or another code.
    for i, text in enumerate((b'\x002.25,41.45,a,b,Office', b'\x00200,41,a,b,c', b'\x00nan,1e400,,,', b'\x001,2',
                              b'\x01city=Lleida;street=Major', b'\x02=;==;', b'\x03anything')):
        write(os.path.join(a.out, 'lugar', '%d' % i), text)


    with open(os.path.join(a.data, 'options.cxml'), 'rb') as f:
        write(os.path.join(a.out, 'opciones', 'shipped.cxml'), f.read())
    for i, text in enumerate((b'<TConfigManager name="A"><Property name="x" type="1" c1="Balizas" c2="TextPos" '
                              b'visible="i1==2"><Value id="1" Text="{G122}"/></Property>'
                              b'<TConfigManager name="{G101}" upok="0"/></TConfigManager>',
                              b'<TConfigManager><Property extype="26" aux="1"/><Property extype="42"/>'
                              b'<Property type="7" mag="27" visible="s99999999999=="/></TConfigManager>')):
        write(os.path.join(a.out, 'opciones', '%d.cxml' % i), text)


if __name__ == '__main__':
    main()
