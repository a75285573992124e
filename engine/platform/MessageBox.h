// A modal message for the player. The host program decides how it shows (a
// window's system dialog, or nothing in a headless run); every box is also
// logged and recorded for the run report.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct MessageBoxRecord {
    std::string title;
    std::string message;
    double time = 0.0;
};

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& message)>;

void showMessageBox(const std::string& message, const std::string& title);

// The game's spelling of the call. Null texts count as empty.
inline void MessageBox(const char* message, const char* title) {
    showMessageBox(message ? message : "", title ? title : "");
}

// An empty handler means: record and log only.
void setMessageBoxHandler(MessageBoxHandler handler);
// Seconds for the record's time; 0 until set.
void setMessageBoxClock(std::function<double()> clock);

std::vector<MessageBoxRecord> getMessageBoxRecords();
void clearMessageBoxRecords();

}  // namespace eng
