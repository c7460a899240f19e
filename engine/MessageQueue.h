#pragma once
// Named messages: one string for a named method of a named scene object. Posting is safe from any
// thread (the Android side calls in on its own); the scene delivers them on the main thread
// between frames.
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct NamedMessage {
    std::string object;
    std::string method;
    std::string argument;
};

class MessageQueue {
public:
    static void Post(std::string object, std::string method, std::string argument);
    static std::vector<NamedMessage> Drain();
    static size_t Pending();
};

}  // namespace eng
