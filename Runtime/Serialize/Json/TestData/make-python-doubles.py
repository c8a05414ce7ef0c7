# Makes python-doubles.json: doubles as Python's json module writes them, each with its IEEE bits as
# 16 hexadecimal digits in little-endian memory order (the 64-bit hex form of the JSON transfer).
# The tests read the committed file; run this only to make it again: python3 make-python-doubles.py
import json, random, struct

random.seed(20261216)
values = []
for _ in range(1500):
    x = struct.unpack('<d', struct.pack('<Q', random.getrandbits(64)))[0]
    if x == x and abs(x) != float('inf'):
        values.append(x)
for _ in range(300):  # subnormals of either sign
    bits = random.getrandbits(52) | (random.getrandbits(1) << 63)
    values.append(struct.unpack('<d', struct.pack('<Q', bits))[0])
for _ in range(300):  # everyday magnitudes
    values.append(random.uniform(-1000, 1000))
    values.append(random.random() * 10 ** random.randint(-30, 30))
values += [0.0, -0.0, 0.1, 0.2, 0.3, 1 / 3, 2 / 3, 1e23, 9007199254740993.0, 5e-324, 1e-323,
           2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308, 4.9406564584124654e-324,
           2.4703282292062328e-324, 1e-5, 1e16, 1e22, 1e21, 123456789012345678.0, 0.1 + 0.2,
           struct.unpack('<f', struct.pack('<f', 0.1))[0]]
nonFinite = [float('nan'), float('inf'), float('-inf')]
document = {
    'values': values,
    'bits': [struct.pack('<d', x).hex() for x in values],
    'nonFinite': nonFinite,
    'nonFiniteBits': [struct.pack('<d', x).hex() for x in nonFinite],
}
with open('python-doubles.json', 'w') as f:
    json.dump(document, f)
    f.write('\n')
