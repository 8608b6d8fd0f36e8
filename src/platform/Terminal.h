#pragma once

namespace velmora::platform {

enum class StandardStream { Input, Output, Error };

// True when the stream is an interactive terminal (a console on Windows), not a file or pipe.
bool isTerminal(StandardStream stream);

// Stops the terminal from showing what is typed, for as long as the object lives (a password
// read from standard input). Does nothing when the input is not a terminal.
class EchoOff {
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    unsigned long saved_[16] = {}; // the terminal's settings before, restored at the end
    bool active_ = false;
};

} // namespace velmora::platform
