#pragma once
// Recording pages, controls and windows for the toolkit tests, and helpers that feed real
// window messages to a created toolkit window.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/view.h"
#include "ui/window.h"
#include "tests/ui/scene_support.h"

// Everything the recorders saw, in order, as "name:event" texts.
using EventLog = std::vector<std::string>;

class RecordingWindow : public CUIWindow {
public:
    explicit RecordingWindow(EventLog* log) : log_(log) {}

    int OnMouseMove(int keys, int x, int y) override;
    int OnMouseWheel(int keys, int delta, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(int keys, int x, int y) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam) override;

    // Creates a hidden 460 x 400 popup.
    int CreateDefault();
    HWND Handle() { return GetHandle(); }

    LRESULT createResult = 0;  // -1 makes the native creation fail

private:
    EventLog* log_;  // not owned
};

class RecordingPage : public CUIView {
public:
    RecordingPage(const char* name, EventLog* log) : name_(name), log_(log) {}

    int OnCreate() override;
    int OnMouseEnter() override;
    int OnMouseMove(int keys, int x, int y) override;
    int OnMouseWheel(int keys, int delta, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(int keys, int x, int y) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    int createResult = 1;
    int consumeClicks = 0;
    int consumeKeys = 0;

private:
    void Record(const std::string& event);
    std::string name_;
    EventLog* log_;  // not owned
};

class RecordingControl : public CUIControl {
public:
    RecordingControl(const char* name, EventLog* log) : name_(name), log_(log) {}

    // Created on page with no style record, visible and enabled.
    int CreateAt(CUIView* page, int x, int y, int width, int height);

    int OnMouseEnter() override;
    int OnMouseMove(int keys, int x, int y) override;
    int OnMouseWheel(int keys, int delta, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(int keys, int x, int y) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnSetFocus(int x, int y, int width, int height) override;
    int OnKillFocus() override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;

    // What the hooks answer.
    int consumeEnter = 0;
    int consumeClicks = 1;
    int consumeKeys = 0;

private:
    void Record(const std::string& event);
    std::string name_;
    EventLog* log_;  // not owned
};

// Drops messages that tracking or invalidation posted, so they cannot reach a later test.
void DrainMessages();

// Whether the window has a pending repaint.
bool NeedsRepaint(HWND window);
