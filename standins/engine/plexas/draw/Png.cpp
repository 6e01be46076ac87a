#include "standins/engine/plexas/draw/Png.h"

#include <array>
#include <span>

namespace plexa {
namespace {

using Bytes = std::vector<uint8_t>;

struct Unreadable {};

void Require(bool condition) {
  if (!condition) throw Unreadable();
}

std::string_view Take(std::string_view& input, size_t count) {
  Require(count <= input.size());
  return std::exchange(input, input.substr(count)).substr(0, count);
}

uint32_t TakeBigEndian(std::string_view& input) {
  uint32_t value = 0;
  for (const uint8_t byte : Take(input, sizeof value)) {
    value = value << 8 | byte;
  }
  return value;
}

class BitReader {
 public:
  explicit BitReader(std::string_view input) : m_input(input) {}

  unsigned Read(unsigned count) {
    unsigned value = 0;
    for (unsigned bit = 0; bit < count; ++bit, ++m_position) {
      Require(m_position / 8 < m_input.size());
      value |= (m_input[m_position / 8] >> m_position % 8 & 1) << bit;
    }
    return value;
  }
  void SkipToByte() { m_position = (m_position + 7) / 8 * 8; }

 private:
  std::string_view m_input;
  size_t m_position = 0;
};

// A canonical code, which the lengths of its symbols' code words define.
class HuffmanCode {
 public:
  explicit HuffmanCode(std::span<const uint8_t> lengths) {
    for (unsigned symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol]) m_symbolsByLength[lengths[symbol] - 1].push_back(symbol);
    }
  }

  unsigned Read(BitReader& bits) const {
    size_t rank = 0;  // Among the code words that are as long as what has been read.
    for (const auto& symbols : m_symbolsByLength) {
      rank = rank * 2 + bits.Read(1);
      if (rank < symbols.size()) return symbols[rank];
      rank -= symbols.size();
    }
    throw Unreadable();
  }

 private:
  std::array<std::vector<unsigned>, 15> m_symbolsByLength;
};

// The codes of a block, for literals and lengths and for distances (RFC 1951, 3.2.6 and 3.2.7).
std::pair<HuffmanCode, HuffmanCode> ReadCodes(BitReader& bits, bool fixed) {
  Bytes lengths;
  size_t literals = 288;
  if (fixed) {
    for (const auto& [count, length] : {std::pair(144, 8), {112, 9}, {24, 7}, {8, 8}, {30, 5}}) {
      lengths.insert(lengths.end(), count, static_cast<uint8_t>(length));
    }
  } else {
    constexpr int kOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    literals = bits.Read(5) + 257;
    const size_t all = literals + bits.Read(5) + 1;
    Bytes metaLengths(std::size(kOrder));
    for (const int symbol : std::span(kOrder, bits.Read(4) + 4)) {
      metaLengths[symbol] = static_cast<uint8_t>(bits.Read(3));
    }
    for (const HuffmanCode meta(metaLengths); lengths.size() < all;) {
      const unsigned symbol = meta.Read(bits);
      if (symbol < 16) {
        lengths.push_back(static_cast<uint8_t>(symbol));
      } else if (symbol == 16) {
        Require(!lengths.empty());
        lengths.insert(lengths.end(), bits.Read(2) + 3, uint8_t{lengths.back()});
      } else {
        lengths.insert(lengths.end(), symbol == 17 ? bits.Read(3) + 3 : bits.Read(7) + 11, 0);
      }
    }
  }
  const std::span<const uint8_t> both(lengths);
  return {HuffmanCode(both.first(literals)), HuffmanCode(both.subspan(literals))};
}

// Lengths and distances are coded alike: each `group` symbols take one extra bit more.
size_t ReadExtended(BitReader& bits, unsigned symbol, unsigned group) {
  if (symbol < 2 * group) return symbol;
  const unsigned extra = symbol / group - 1;
  return ((group + symbol % group) << extra) + bits.Read(extra);
}

// A zlib stream that must come to exactly `size` bytes.
Bytes Inflate(std::string_view stream, size_t size) {
  constexpr unsigned kEndOfBlock = 256;
  constexpr unsigned kLongestMatchSymbol = 285;
  BitReader bits(stream);
  bits.Read(16);
  Bytes out;
  for (bool last = false; !last;) {
    last = bits.Read(1);
    const unsigned kind = bits.Read(2);
    Require(kind != 3);
    if (kind == 0) {
      bits.SkipToByte();
      for (unsigned left = bits.Read(32) & 0xFFFF; left > 0; --left) {
        out.push_back(static_cast<uint8_t>(bits.Read(8)));
      }
      continue;
    }
    const auto [literals, distances] = ReadCodes(bits, kind == 1);
    for (unsigned symbol; (symbol = literals.Read(bits)) != kEndOfBlock;) {
      Require(out.size() < size && symbol <= kLongestMatchSymbol);
      if (symbol < kEndOfBlock) {
        out.push_back(static_cast<uint8_t>(symbol));
        continue;
      }
      size_t length =
          symbol == kLongestMatchSymbol ? 258 : ReadExtended(bits, symbol - kEndOfBlock - 1, 4) + 3;
      const size_t distance = ReadExtended(bits, distances.Read(bits), 2) + 1;
      Require(distance <= out.size());
      while (length-- > 0) {
        out.push_back(out[out.size() - distance]);
      }
    }
  }
  Require(out.size() == size);
  return out;
}

int Predict(uint8_t filter, int left, int above, int corner) {
  switch (filter) {
    case 0:
      return 0;
    case 1:
      return left;
    case 2:
      return above;
    case 3:
      return (left + above) / 2;
    case 4:
      return std::ranges::min({left, above, corner}, {}, [&](int neighbour) {
        return std::abs(left + above - corner - neighbour);
      });
  }
  throw Unreadable();
}

Pixels Decode(std::string_view file) {
  using namespace std::string_view_literals;
  Require(Take(file, 8) == "\x89PNG\r\n\x1A\n");
  std::string_view header;
  std::string stream;
  for (std::string_view type; type != "IEND";) {
    const uint32_t length = TakeBigEndian(file);
    type = Take(file, 4);
    const std::string_view content = Take(file, length);
    TakeBigEndian(file);
    Require(type != "tRNS");
    if (type == "IHDR") header = content;
    if (type == "IDAT") stream += content;
  }

  const uint32_t width = TakeBigEndian(header);
  const uint32_t height = TakeBigEndian(header);
  Require(width > 0 && height > 0 && UINT64{width} * height <= kMaxImagePixels);
  const bool hasAlpha = header == "\x08\x06\0\0\0"sv;
  Require(hasAlpha || header == "\x08\x02\0\0\0"sv);
  const size_t channels = hasAlpha ? 4 : 3;
  const size_t pitch = width * channels + 1;  // Each row begins with its filter.
  const Bytes filtered = Inflate(stream, pitch * height);

  // Both rows begin with a pixel of zeros, the neighbour of the first.
  Bytes above((width + 1) * channels);
  Bytes row = above;
  Pixels pixels{static_cast<int>(width), static_cast<int>(height), {}};
  for (size_t start = 0; start < filtered.size(); start += pitch, above.swap(row)) {
    for (size_t at = 0; at + 1 < pitch; ++at) {
      row[at + channels] =
          static_cast<uint8_t>(filtered[start + 1 + at] +
                               Predict(filtered[start], row[at], above[at + channels], above[at]));
    }
    for (size_t at = channels; at < row.size(); at += channels) {
      pixels.colors.push_back((hasAlpha ? row[at + 3] : kOpaque) << 24 | row[at] << 16 |
                              row[at + 1] << 8 | row[at + 2]);
    }
  }
  return pixels;
}

}  // namespace

std::optional<Pixels> DecodePng(std::string_view file) {
  try {
    return Decode(file);
  } catch (const Unreadable&) {
    return std::nullopt;
  }
}

}  // namespace plexa
