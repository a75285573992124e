/*
 * Records, logs and then shows a message box. One mutex guards the handler, the clock and the
 * records, and showMessageBox takes it twice for short moments, so neither callback runs under it.
 */
#include "engine/platform/MessageBox.h"

#include <mutex>
#include <utility>

#include "engine/platform/Log.h"

namespace eng {
namespace {

struct MessageBoxState {
    std::mutex mutex;
    MessageBoxHandler handler;
    std::function<double()> clock;
    std::vector<MessageBoxRecord> records;
};

// Allocated once and never destroyed, so boxes shown during static destruction still find it.
MessageBoxState& state() {
    static MessageBoxState* const s = new MessageBoxState;
    return *s;
}

}  // namespace

void showMessageBox(const std::string& message, const std::string& title) {
    MessageBoxState& s = state();
    MessageBoxHandler handler;
    std::function<double()> clock;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Copies, so a handler or clock replaced by another thread stays callable for this box.
        handler = s.handler;
        clock = s.clock;
    }
    MessageBoxRecord rec;
    rec.title = title;
    rec.message = message;
    rec.time = clock ? clock() : 0.0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Recorded before the handler runs, so the record exists even while a dialog is still
        // open.
        s.records.push_back(rec);
    }
    logMessage(LogLevel::Info, "messagebox", "\"%s\": %s", title.c_str(), message.c_str());
    // The handler may block (a window's modal dialog): no lock is held here.
    if (handler) handler(title, message);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.handler = std::move(handler);
}

void setMessageBoxClock(std::function<double()> clock) {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.clock = std::move(clock);
}

std::vector<MessageBoxRecord> getMessageBoxRecords() {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A copy made under the lock; later boxes do not change it.
    return s.records;
}

void clearMessageBoxRecords() {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.records.clear();
}

}  // namespace eng
