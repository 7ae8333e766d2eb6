// message_queue.cpp — see message_queue.h.
#include "platform/shared/message_queue.h"

// Returns false when full without touching the ring, so a full queue drops the new message and
// keeps the older ones.
bool MessageQueue::Push(const WindowMessage& message) {
  if (count == kCapacity) return false;
  // The free slot after the last queued message wraps round the ring: with head 250 and count 10
  // it is (250 + 10) % 256 = 4.
  items[(head + count) % kCapacity] = message;
  ++count;
  return true;
}

bool MessageQueue::Peek(WindowMessage* out) const {
  if (count > 0) {
    *out = items[head];
    return true;
  }
  if (quitPosted) {
    *out = {nullptr, WM_QUIT, static_cast<uintptr_t>(quitCode), 0};
    return true;
  }
  return false;
}

int MessageQueue::Take(WindowMessage* out) {
  if (count > 0) {
    *out = items[head];
    head = (head + 1) % kCapacity;
    --count;
    return 1;
  }
  // An empty queue here can only mean the posted quit; clearing the mark leaves HasMessage and
  // Peek false afterwards.
  quitPosted = false;
  *out = {nullptr, WM_QUIT, static_cast<uintptr_t>(quitCode), 0};
  return 0;
}

void QueueCharacterFor(MessageQueue& queue, const WindowMessage& message) {
  if (message.message == WM_KEYDOWN && message.wParam >= 32 && message.wParam < 127)
    queue.Push({message.window, WM_CHAR, message.wParam, 0});
}
