#pragma once

#include <memory>

// Lets a late callback find that its owner has gone. The owner has a Lifetime as a member; what is
// queued for it carries a token. A token may be taken and copied on any thread, but its answer is
// only good on the thread that destroys the owner, and until that thread next pumps messages.
class Lifetime {
 public:
  class Token {
   public:
    Token() = default;
    bool IsAlive() const { return !m_owner.expired(); }

   private:
    friend class Lifetime;
    explicit Token(std::weak_ptr<const void> owner) : m_owner(std::move(owner)) {}

    std::weak_ptr<const void> m_owner;
  };

  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  Token GetToken() const { return Token(m_alive.load()); }

  // Ends the tokens taken so far; for an owner that outlives its window and gets another.
  void Renew() { m_alive = std::make_shared<char>(); }

 private:
  std::atomic<std::shared_ptr<const char>> m_alive = std::make_shared<const char>();
};
