#pragma once
// Framing of the messages between the realtime client and the relay (docs/relay-protocol.md).
// Every message is one reliable packet: a type byte, then its fields, little-endian. Strings are
// a 16-bit length and UTF-8 bytes; byte blocks a 32-bit length and the bytes.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::net {

// Raised in the connect message; a relay refuses any other.
constexpr uint16_t kRelayProtocolVersion = 1;
// Largest argument block of one remote call.
constexpr size_t kMaxCallBytes = 64 * 1024;

enum class ClientMessage : uint8_t {
  Connect = 1,
  CreateRoom = 2,
  JoinRoom = 3,
  JoinOrCreateRoom = 4,
  JoinRandomRoom = 5,
  SetRoomFlags = 6,
  LeaveRoom = 7,
  Instantiate = 8,
  Call = 9,
};

enum class RelayMessage : uint8_t {
  ConnectedToMaster = 1,
  ConnectFailed = 2,
  JoinedRoom = 3,       // also after a create
  OperationFailed = 4,  // a create, join or random join refused
  PlayerJoined = 5,
  PlayerLeft = 6,
  LeftRoom = 7,
  RoomFlags = 8,
  Instantiated = 9,
  Call = 10,
  Refused = 11,  // a message that broke a rule, with the reason
  Closing = 12,  // the relay ends the session, with the cause
};

// Why a session could not start or ended.
enum class DisconnectCause : uint8_t {
  None = 0,
  InvalidAuthentication = 1,
  ProtocolVersion = 2,
  Unreachable = 3,  // no answer from the relay
  TimedOut = 4,     // an established connection went silent
  QueueOverflow = 5,
  Replaced = 6,  // the same player connected again
  ServerClosed = 7,
  ClientDisconnect = 8,
  BadMessage = 9,
};
const char* DisconnectCauseName(DisconnectCause cause);

enum class Operation : uint8_t { Create = 1, Join = 2, JoinOrCreate = 3, JoinRandom = 4 };

// Codes of refused operations.
enum class OperationError : uint8_t {
  NoMatch = 1,        // a random join found no room
  NotFound = 2,       // no room of that name
  Full = 3,
  Closed = 4,
  NameTaken = 5,
  BadFilter = 6,
  NotAdmitted = 7,    // a friendly room of other players
  BadRequest = 8,
  AlreadyInRoom = 9,
  Injected = 10,      // a test fault
};
const char* OperationErrorName(OperationError error);

enum class LobbyKind : uint8_t { Default = 0, Filtered = 1 };

enum RoomFlag : uint8_t { kVisible = 1, kOpen = 2, kListed = 4 };

struct Vector2f {
  float x = 0;
  float y = 0;
  bool operator==(const Vector2f&) const = default;
};

// A custom serialised value: its type code and its bytes.
struct CustomBytes {
  uint8_t code = 0;
  std::string bytes;
  bool operator==(const CustomBytes&) const = default;
};

// One argument of a remote call.
using Argument = std::variant<int32_t, float, uint8_t, bool, std::string, Vector2f, CustomBytes>;

// Type letters of arguments on the wire and in the table of calls.
enum class ArgType : uint8_t { Int = 'i', Float = 'f', Byte = 'b', Bool = 'o', String = 's', Vector2 = 'v', Custom = 'c' };
ArgType TypeOf(const Argument& argument);

struct RoomOptions {
  bool visible = true;
  bool open = true;
  bool listed = true;  // shown to random joins of its lobby
  int maxPlayers = 2;
  bool cleanupOnLeave = true;
  std::vector<std::pair<std::string, int32_t>> properties;
  std::vector<std::string> lobbyProperties;
};

struct Member {
  int actor = 0;
  std::string playerId;
};

struct ObjectInfo {
  int32_t viewId = 0;
  int owner = 0;  // actor
  std::string resource;
};

class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Writer {
 public:
  Writer& U8(uint8_t v);
  Writer& U16(uint16_t v);
  Writer& U32(uint32_t v);
  Writer& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Writer& F32(float v);
  Writer& Str(std::string_view s);
  Writer& Bytes(std::string_view s);
  Writer& Options(const RoomOptions& options);
  Writer& Arguments(const std::vector<Argument>& arguments);
  const std::string& data() const { return data_; }
  std::string Take() { return std::move(data_); }

 private:
  std::string data_;
};

// Throws ProtocolError on a short or malformed message.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32();
  std::string Str();
  std::string Bytes();
  RoomOptions Options();
  std::vector<Argument> Arguments();
  bool AtEnd() const { return at_ == data_.size(); }
  // The bytes not yet read.
  std::string_view Rest() const { return data_.substr(at_); }
  void ExpectEnd() const;

 private:
  std::string_view Take(size_t n);
  std::string_view data_;
  size_t at_ = 0;
};

}  // namespace engine::net
