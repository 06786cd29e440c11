/*
 * Turns message fields into bytes and back. A Writer appends to one string and its calls chain; a
 * Reader walks a view of such a string with a cursor that only moves forward. Both build their
 * numbers from U8, so the byte order does not depend on the machine. Writer and Reader must handle
 * the same fields in the same order, because only call arguments carry a type tag. Reading past
 * the end raises ProtocolError.
 */
#include "platform/net/relay_protocol.h"

#include <cstring>

namespace engine::net {

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::InvalidAuthentication: return "InvalidAuthentication";
    case DisconnectCause::ProtocolVersion: return "ProtocolVersion";
    case DisconnectCause::Unreachable: return "Unreachable";
    case DisconnectCause::TimedOut: return "TimedOut";
    case DisconnectCause::QueueOverflow: return "QueueOverflow";
    case DisconnectCause::Replaced: return "Replaced";
    case DisconnectCause::ServerClosed: return "ServerClosed";
    case DisconnectCause::ClientDisconnect: return "ClientDisconnect";
    case DisconnectCause::BadMessage: return "BadMessage";
  }
  // Reached by a number outside the enum, such as 200 cast from a byte.
  return "Unknown";
}

const char* OperationErrorName(OperationError error) {
  switch (error) {
    case OperationError::NoMatch: return "NoMatch";
    case OperationError::NotFound: return "NotFound";
    case OperationError::Full: return "Full";
    case OperationError::Closed: return "Closed";
    case OperationError::NameTaken: return "NameTaken";
    case OperationError::BadFilter: return "BadFilter";
    case OperationError::NotAdmitted: return "NotAdmitted";
    case OperationError::BadRequest: return "BadRequest";
    case OperationError::AlreadyInRoom: return "AlreadyInRoom";
    case OperationError::Injected: return "Injected";
  }
  return "Unknown";
}

ArgType TypeOf(const Argument& argument) {
  // Indexed by the variant's position, so the order must be that of Argument: a bool is
  // alternative 3 and gives ArgType::Bool.
  static constexpr ArgType kTypes[] = {ArgType::Int,    ArgType::Float,   ArgType::Byte,  ArgType::Bool,
                                       ArgType::String, ArgType::Vector2, ArgType::Custom};
  return kTypes[argument.index()];
}

Writer& Writer::U8(uint8_t v) {
  data_.push_back(static_cast<char>(v));
  return *this;
}

Writer& Writer::U16(uint16_t v) {
  // Low byte first: 0x1234 goes out as 34 12.
  U8(static_cast<uint8_t>(v));
  return U8(static_cast<uint8_t>(v >> 8));
}

Writer& Writer::U32(uint32_t v) {
  U16(static_cast<uint16_t>(v));
  return U16(static_cast<uint16_t>(v >> 16));
}

Writer& Writer::F32(float v) {
  uint32_t bits = 0;
  // Copies the bit pattern, so no precision is lost on the way.
  std::memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}

Writer& Writer::Str(std::string_view s) {
  // The length field has 16 bits; a longer text would have its length cut and the reader would
  // lose its place.
  if (s.size() > 0xFFFF) throw ProtocolError("string too long");
  U16(static_cast<uint16_t>(s.size()));
  data_.append(s);
  return *this;
}

Writer& Writer::Bytes(std::string_view s) {
  U32(static_cast<uint32_t>(s.size()));
  data_.append(s);
  return *this;
}

Writer& Writer::Options(const RoomOptions& o) {
  // The default options give 1 | 2 | 4 = 7; a visible, listed but closed room gives 5.
  U8(static_cast<uint8_t>((o.visible ? kVisible : 0) | (o.open ? kOpen : 0) | (o.listed ? kListed : 0)));
  U8(static_cast<uint8_t>(o.maxPlayers));
  U8(o.cleanupOnLeave ? 1 : 0);
  // Each count travels in one byte. The three bytes already written stay in the buffer when this
  // throws.
  if (o.properties.size() > 255 || o.lobbyProperties.size() > 255) throw ProtocolError("too many properties");
  U8(static_cast<uint8_t>(o.properties.size()));
  for (const auto& [key, value] : o.properties) Str(key).I32(value);
  U8(static_cast<uint8_t>(o.lobbyProperties.size()));
  for (const auto& key : o.lobbyProperties) Str(key);
  return *this;
}

Writer& Writer::Arguments(const std::vector<Argument>& arguments) {
  if (arguments.size() > 255) throw ProtocolError("too many arguments");
  // A single int argument of 5 takes six bytes: count 1, the letter 'i', then 05 00 00 00. Strings
  // go through Bytes, whose 32-bit length lets them pass the 65535 limit of Str.
  U8(static_cast<uint8_t>(arguments.size()));
  for (const Argument& a : arguments) {
    U8(static_cast<uint8_t>(TypeOf(a)));
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t>) I32(v);
          else if constexpr (std::is_same_v<T, float>) F32(v);
          else if constexpr (std::is_same_v<T, uint8_t>) U8(v);
          else if constexpr (std::is_same_v<T, bool>) U8(v ? 1 : 0);
          else if constexpr (std::is_same_v<T, std::string>) Bytes(v);
          else if constexpr (std::is_same_v<T, Vector2f>) F32(v.x).F32(v.y);
          else U8(v.code).Bytes(v.bytes);
        },
        a);
  }
  return *this;
}

std::string_view Reader::Take(size_t n) {
  // at_ never passes data_.size(), so the subtraction cannot wrap, whatever length the message
  // claims. The result is a view into the reader's input, not a copy.
  if (data_.size() - at_ < n) throw ProtocolError("message too short");
  std::string_view out = data_.substr(at_, n);
  at_ += n;
  return out;
}

uint8_t Reader::U8() { return static_cast<uint8_t>(Take(1)[0]); }

uint16_t Reader::U16() {
  const uint16_t lo = U8();
  return static_cast<uint16_t>(lo | (U8() << 8));
}

uint32_t Reader::U32() {
  const uint32_t lo = U16();
  return lo | (static_cast<uint32_t>(U16()) << 16);
}

float Reader::F32() {
  const uint32_t bits = U32();
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string Reader::Str() {
  const uint16_t n = U16();
  return std::string(Take(n));
}

std::string Reader::Bytes() {
  const uint32_t n = U32();
  // Take checks the claimed length before the string is built, so a false length throws instead of
  // allocating.
  return std::string(Take(n));
}

RoomOptions Reader::Options() {
  RoomOptions o;
  const uint8_t flags = U8();
  o.visible = flags & kVisible;
  o.open = flags & kOpen;
  o.listed = flags & kListed;
  o.maxPlayers = U8();
  o.cleanupOnLeave = U8() != 0;
  for (int n = U8(); n > 0; --n) {
    // Read into a local first: the key precedes its value on the wire, and the arguments of one
    // function call have no fixed order.
    std::string key = Str();
    o.properties.emplace_back(std::move(key), I32());
  }
  for (int n = U8(); n > 0; --n) o.lobbyProperties.push_back(Str());
  return o;
}

std::vector<Argument> Reader::Arguments() {
  std::vector<Argument> out;
  for (int n = U8(); n > 0; --n) {
    switch (static_cast<ArgType>(U8())) {
      case ArgType::Int: out.emplace_back(I32()); break;
      case ArgType::Float: out.emplace_back(F32()); break;
      case ArgType::Byte: out.emplace_back(U8()); break;
      case ArgType::Bool: {
        const uint8_t b = U8();
        // Stricter than cleanupOnLeave in Options, which takes any nonzero byte as true.
        if (b > 1) throw ProtocolError("bad boolean");
        out.emplace_back(b == 1);
        break;
      }
      case ArgType::String: out.emplace_back(Bytes()); break;
      case ArgType::Vector2: {
        const float x = F32();
        out.emplace_back(Vector2f{x, F32()});
        break;
      }
      case ArgType::Custom: {
        const uint8_t code = U8();
        out.emplace_back(CustomBytes{code, Bytes()});
        break;
      }
      // An unknown tag gives no length, so the arguments after it could not be located.
      default: throw ProtocolError("unknown argument type");
    }
  }
  return out;
}

void Reader::ExpectEnd() const {
  if (!AtEnd()) throw ProtocolError("trailing bytes");
}

}  // namespace engine::net
