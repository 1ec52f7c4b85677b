#pragma once
// What the driver and worker tests start from: a fresh recording, a product made current whose
// install size is what the recorded payload step unpacks (the monitor measures one against the
// other), options for "C:\Corvane\zephyn", and a window to report to.
#include <gtest/gtest.h>

#include "engine/product.h"
#include "notify_recorder.h"
#include "recording_steps.h"

class RecordedRunTest : public ::testing::Test {
protected:
    void StartRecording(int payloadBytes) {
        ResetRecording();
        product_ = ProductInfo();
        product_.installSize = payloadBytes;
        SetCurrentProductInfo(&product_);
        g_script.payloadBytes = payloadBytes;
        options_ = InstallOptions();
        wcscpy(options_.installDir, L"C:\\Corvane\\zephyn");
    }
    void TearDown() override { SetCurrentProductInfo(nullptr); }

    ProductInfo product_;
    InstallOptions options_;
    NotifyRecorder recorder_;
};
