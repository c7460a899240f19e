/*
 * Holds posted messages in one process-wide list, in posting order, until Drain takes them all;
 * each access locks the same mutex.
 */
#include "engine/MessageQueue.h"

namespace eng {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<NamedMessage> messages;
};
Queue& TheQueue() {
    static Queue q;
    return q;
}
}  // namespace

void MessageQueue::Post(std::string object, std::string method, std::string argument) {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.messages.push_back({std::move(object), std::move(method), std::move(argument)});
}

std::vector<NamedMessage> MessageQueue::Drain() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    std::vector<NamedMessage> out;
    // The swap empties the queue in one step, so a message posted while the caller handles this
    // batch waits for the next Drain.
    out.swap(q.messages);
    return out;
}

size_t MessageQueue::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.messages.size();
}

}  // namespace eng
