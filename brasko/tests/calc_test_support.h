// Shared by the calculation tests: catching the warnings the model reports.
#pragma once

#include <PLib.h>
#include <gtest/gtest.h>

#include <string>

namespace calctest {

// While alive, warnings (and every other report) go to the console and are captured; Take()
// returns what was reported so far and ends the capture.
class Reports {
public:
    Reports() : saved_(*PDebug::Settings) {
        PDebug::Settings->FatalMode = PDebug::Settings->ErrorMode = PDebug::Settings->WarningMode =
            PDebug::Settings->MessageMode = LOGMODE_CONSOLE;
        testing::internal::CaptureStdout();
    }
    ~Reports() {
        if (!taken_) testing::internal::GetCapturedStdout();
        PDebug::Settings->FatalMode = saved_.FatalMode;
        PDebug::Settings->ErrorMode = saved_.ErrorMode;
        PDebug::Settings->WarningMode = saved_.WarningMode;
        PDebug::Settings->MessageMode = saved_.MessageMode;
    }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    std::string Take() {
        taken_ = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    PDebugSettings saved_;
    bool taken_ = false;
};

}  // namespace calctest
