"""Checks the rules of the .xls format that Excel holds to and the two readers let pass."""
import struct
import sys

DIFAT, FAT, END, FREE = range(0xFFFFFFFC, 0x100000000)
BOF, EOF, SHEET, TEXTS, CONTINUE, TEXT_INDEX, CELL = 0x809, 0xA, 0x85, 0xFC, 0x3C, 0xFF, 0xFD
SIZES = {BOF: 16, EOF: 0, CELL: 10, 0x3D: 18, 0xE0: 20, 0x200: 14, 0x208: 16, 0x23E: 18}


def read_stream(file):
    """Every sector has exactly one owner, and the allocation table says which."""
    def sector(number):
        return file[512 * (number + 1):512 * (number + 2)]

    def chain(number):
        while number != END:
            yield number
            number = fat[number]

    assert len(file) % 512 == 0
    fat_count, directory, _, cutoff, _, _, link, difat_count = struct.unpack_from("<8I", file, 44)
    fat_sectors, difat_sectors = list(struct.unpack_from("<109I", file, 76)), []
    while link != END:
        difat_sectors.append(link)
        *more, link = struct.unpack("<128I", sector(link))
        fat_sectors += more
    assert len(difat_sectors) == difat_count and set(fat_sectors[fat_count:]) <= {FREE}
    del fat_sectors[fat_count:]
    fat = [entry for number in fat_sectors for entry in struct.unpack("<128I", sector(number))]
    assert all(fat[n] == FAT for n in fat_sectors) and all(fat[n] == DIFAT for n in difat_sectors)

    first, size = struct.unpack_from("<IQ", sector(directory), 128 + 116)
    stream, count = list(chain(first)), len(file) // 512 - 1
    assert size >= cutoff and len(stream) == -(-size // 512)
    assert sorted([*stream, *chain(directory), *fat_sectors, *difat_sectors]) == list(range(count))
    assert len(fat) >= count and set(fat[count:]) <= {FREE}
    return b"".join(map(sector, stream))[:size]


def read_records(stream):
    position = 0
    while position + 4 <= len(stream) and stream[position:position + 2] != b"\0\0":
        kind, size = struct.unpack_from("<HH", stream, position)
        assert size <= 8224 and size == SIZES.get(kind, size), f"record {kind:#x} of {size} bytes"
        yield kind, position + 4, position + 4 + size
        position += 4 + size
    assert not any(stream[position:])


def find_texts(stream, pieces, count):
    """Yields where each text begins. Only between whole characters may a record end."""
    _, start, end = next(pieces)
    at = start + 8
    for _ in range(count):
        if at == end:
            _, start, end = next(pieces)
            at = start
        yield at, at - start + 4
        (left,) = struct.unpack_from("<H", stream, at)
        assert left <= 32767
        at += 2
        while left:
            if at == end:
                _, start, end = next(pieces)
                at = start
            width = 1 + stream[at]
            units = min(left, (end - at - 1) // width)
            assert units > 0 and (units == left or at + 1 + units * width == end)
            at += 1 + units * width
            left -= units
    assert at == end and next(pieces, None) is None


def check(stream):
    records = list(read_records(stream))

    def of(*kinds):
        return [record for record in records if record[0] in kinds]

    sheets = [struct.unpack_from("<I", stream, start)[0] for _, start, _ in of(SHEET)]
    assert [0, *sheets] == [start - 4 for _, start, _ in of(BOF)]
    uses, count = struct.unpack_from("<II", stream, of(TEXTS)[0][1])
    assert uses == len(of(CELL))
    places = list(find_texts(stream, iter(of(TEXTS, CONTINUE)), count))
    ((_, start, end),) = of(TEXT_INDEX)
    (step,) = struct.unpack_from("<H", stream, start)
    assert list(struct.iter_unpack("<IHxx", stream[start + 2:end])) == places[::step]


with open(sys.argv[1], "rb") as workbook:
    check(read_stream(workbook.read()))
