// Expectations about a run report, as the route tests write them on the
// command line:
//
//   --scene-sequence A,B,C     these scene classes ran in this order (others may come between)
//   --scene NAME / --no-scene NAME
//   --sound-played FILE / --no-sound-played FILE     an effect was started
//   --sound-count FILE=N                              an effect was started N times
//   --no-loop-into NAME        no looping effect started earlier still plays when a run of NAME begins
//   --music-played FILE
//   --host-call NAME / --no-host-call NAME
//   --host-call-count NAME=N   exactly N calls
//   --host-answer WHAT=ANSWER  the desktop host answered so (e.g. exitPopup=quit)
//   --global NAME=VALUE        a game global at exit
//   --setting KEY=VALUE        a stored setting at exit (true/false, numbers, text)
//   --setting-at-least KEY=N   a stored number at exit, N or more
//   --no-setting KEY           a stored bool not set at exit: absent or false
//   --message-box TITLE / --no-message-box
//   --file-written NAME        a written file's path ends with NAME
//   --log-match TEXT / --no-log-match TEXT   some / no log line contains TEXT
//   --exit-status N
//   --min-seconds N            the run lasted at least N game seconds
//   --nothing-held             at the run's planned end no touch was claimed,
//                              no scene held anything for a finger and no loop
//                              sound played
#pragma once

#include <string>
#include <vector>

#include "desktop/Json.h"

namespace desk {

struct ReportCheckResult {
    std::vector<std::string> failures;  // one sentence per unmet expectation
    std::string usageError;             // a malformed expectation; nothing was checked
    bool ok() const { return failures.empty() && usageError.empty(); }
};

ReportCheckResult checkReport(const JsonValue& report, const std::vector<std::string>& expectations);

}  // namespace desk
