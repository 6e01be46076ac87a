// What a message hands to a window of this process travels as a number, never as an address: any
// program on the desktop can post our windows any message with any parameters. The sender puts the
// object in the table of its type and sends the number that it got; the receiver looks the number
// up and finds the object only while that number is live, that is, handed out by this process and
// not yet taken back. Anything else finds nothing, and nothing is read or freed for it. Any thread.
//
//   const LiveRequests<CString>::Lent path(file);               // for the length of a send
//   SendMessageW(main, UM_ADD_TO_WHITELIST, 0, path.GetId());
//
//   if (const auto path = LiveRequests<CString>::Find(lParam))   // in the receiver
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/window/Handles.h"

template <class T>
class LiveRequests {
 public:
  // Never handed out: a message without an object carries it.
  static constexpr LPARAM kNone = 0;

  // A number that is live from here until Take finds it. For a message that hands the object over.
  static LPARAM Add(T object) {
    Table& table = GetTable();
    const std::scoped_lock lock(table.lock);
    LPARAM id = kNone;
    do {
      id = static_cast<LPARAM>(++table.last);  // Wraps around, past the ones still live.
    } while (id == kNone || table.objects.contains(id));
    table.objects.emplace(id, std::move(object));
    return id;
  }

  // A copy: the sender may take its number back while the receiver is still at work.
  static std::optional<T> Find(LPARAM id) {
    Table& table = GetTable();
    const std::scoped_lock lock(table.lock);
    const auto found = table.objects.find(id);
    if (found == table.objects.end()) return std::nullopt;
    return found->second;
  }

  // Takes the number back. Nothing when it was not live.
  static std::optional<T> Take(LPARAM id) {
    Table& table = GetTable();
    const std::scoped_lock lock(table.lock);
    auto node = table.objects.extract(id);
    if (node.empty()) return std::nullopt;
    return std::move(node.mapped());
  }

  // A number that is live for as long as this object: for a message that only lends the object.
  class Lent {
   public:
    explicit Lent(T object) : m_id(Add(std::move(object))) {}
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    ~Lent() { Take(m_id); }

    LPARAM GetId() const { return m_id; }

   private:
    const LPARAM m_id;
  };

 private:
  struct Table {
    CCriticalSection lock;
    std::map<LPARAM, T> objects;
    UINT_PTR last = 0;
  };

  static Table& GetTable() {
    static Table table;
    return table;
  }
};
