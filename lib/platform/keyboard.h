#pragma once
// The PC keyboard as the programs see it: a key is one character, or the character 0 followed
// by a scan code for the extended keys. Ctrl-C is no key: it stops the program at whatever wait
// it is in (ProgramStop), the one way out of a wait that repeats for ever, such as a printer
// that stays faulty.
#include <functional>
#include <optional>

namespace zevra {

namespace scan {
constexpr int HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80,
              PGDN = 81, INS = 82, DEL = 83;
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
              F10 = 68;
}  // namespace scan

namespace keys {
constexpr int BACKSPACE = 8, ENTER = 13, ESC = 27;
}

struct Key {
    int code = 0;  // the character (0..255); 0 for an extended key
    int scan = 0;  // the scan code of an extended key
    static constexpr Key character(int c) { return Key{c & 0xFF, 0}; }
    static constexpr Key extended(int s) { return Key{0, s}; }
    // A character typed that has no code in the PC's character set: no program can take it,
    // but the field editor answers it with the bell.
    static constexpr Key refused() { return Key{0, 256}; }
    bool is_extended() const { return code == 0; }
    bool operator==(const Key&) const = default;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // A key if one is waiting, without waiting.
    std::optional<Key> poll();
    // Waits for the next key.
    Key wait();
    // The same, but a character without a PC code comes back as Key::refused() instead of
    // being passed over.
    Key wait_or_refused();
    // Ends the program (ProgramStop) when Ctrl-C is among the keys typed so far; any other key
    // stays for the next read. For the waits that read no key (a file in use retried).
    void check_stop();
    // Runs before every wait for a key (the program's printer sends what it holds), never
    // around a poll.
    void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }

    // From the first call on, F8, F9 and F10 deliver the characters 1, 2 and 3 for the rest of
    // the process (the key input field assigns them).
    void assign_soft_keys() { soft_keys_ = true; }
    bool soft_keys_assigned() const { return soft_keys_; }

protected:
    virtual std::optional<Key> read_key(bool wait) = 0;
    // Whether Ctrl-C is among the keys typed and not yet read (keyboards that can look ahead).
    virtual bool stop_typed() { return false; }

private:
    Key apply_soft_keys(Key key) const;
    Key wait_for(bool with_refused);
    bool soft_keys_ = false;
    std::function<void()> before_wait_;
};

}  // namespace zevra
