// An editor window for tests: it answers the dialogs from lists the test
// fills, runs no timers of its own and records what the shell told it.
#pragma once

#include "document/editor_shell.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tapetra::test {

class RecordingWindow : public EditorWindow {
public:
    std::deque<std::optional<NewPictureChoice>> newPictures;
    std::deque<std::optional<std::string>> openFiles;
    std::deque<std::optional<SaveChoice>> saveFiles;
    std::deque<std::optional<int>> jpegQualities; // nullopt: cancel; an empty list: OK as shown
    std::deque<std::optional<COLORREF>> colours;
    std::deque<std::optional<ToolbarChoice>> toolbars;
    // Dialogs of catalogue operations: each answer is previewed first (where
    // the dialog has a preview) when `previewFirst` holds it, then returned.
    struct OperationAnswer {
        std::vector<OpCall> previews;
        std::optional<OpCall> result; // nullopt: cancel
    };
    std::deque<OperationAnswer> operations;
    std::vector<OperationDialog> operationDialogs; // what each asked dialog was told (its preview dropped)

    // A value dialog's answer: the "&Vorschau" clicks with their values, then
    // OK with `ok` or cancel (nullopt).
    struct ValueAnswer {
        std::vector<DialogValues> previews;
        std::optional<DialogValues> ok;
    };
    std::deque<ValueAnswer> valueAnswers;    // an empty list: cancel
    std::vector<DialogValues> valueStarts;   // the controls each value dialog started with
    std::vector<TDib> previewPictures;       // the picture after each preview

    std::vector<int> jpegDialogStarts;   // the slider's start value each time the dialog showed
    std::vector<COLORREF> colourStarts;  // the colour dialog's start colour
    std::map<EditorTimer, int> running;  // timers that run, with their interval
    int timerStarts = 0;
    int repaints = 0;
    std::vector<std::optional<Rect>> repaintRects; // each repaint asked for: a paint-box rectangle or all
    int captureCount = 0, releaseCount = 0;
    int cursor = 0;
    int dialogsUnanswered = 0;

    std::optional<NewPictureChoice> AskNewPicture() override { return next(newPictures); }
    std::optional<std::string> AskOpenFile(const std::string&) override { return next(openFiles); }
    std::optional<SaveChoice> AskSaveFile(const std::string&) override { return next(saveFiles); }
    std::optional<int> AskJpegQuality(int quality) override
    {
        jpegDialogStarts.push_back(quality);
        if (jpegQualities.empty())
            return quality;
        const std::optional<int> q = jpegQualities.front();
        jpegQualities.pop_front();
        return q;
    }
    std::optional<COLORREF> AskColour(COLORREF c) override
    {
        colourStarts.push_back(c);
        return next(colours);
    }
    std::optional<ToolbarChoice> AskToolbars(const ToolbarChoice&) override { return next(toolbars); }
    std::optional<DialogValues> AskValues(const ValueDialog&, const DialogValues& start,
                                          const PreviewFn& preview) override
    {
        valueStarts.push_back(start);
        if (valueAnswers.empty()) {
            ++dialogsUnanswered;
            return std::nullopt;
        }
        ValueAnswer a = valueAnswers.front();
        valueAnswers.pop_front();
        for (const DialogValues& v : a.previews) {
            if (preview)
                preview(v);
            if (previewShows)
                previewPictures.push_back(previewShows());
        }
        return a.ok;
    }
    // Takes a copy of the picture after each preview, when set.
    std::function<TDib()> previewShows;
    std::optional<OpCall> AskOperation(const OperationDialog& d) override
    {
        OperationDialog told = d;
        told.preview = nullptr;
        operationDialogs.push_back(told);
        if (operations.empty()) {
            ++dialogsUnanswered;
            return std::nullopt;
        }
        OperationAnswer a = operations.front();
        operations.pop_front();
        if (d.preview)
            for (const OpCall& p : a.previews)
                d.preview(p);
        return a.result;
    }

    void StartTimer(EditorTimer t, int ms) override
    {
        running[t] = ms;
        ++timerStarts;
    }
    void StopTimer(EditorTimer t) override { running.erase(t); }
    void ViewRepaint(const std::optional<Rect>& r) override
    {
        ++repaints;
        repaintRects.push_back(r);
    }
    bool CaptureMouse() override
    {
        ++captureCount;
        return true;
    }
    void ReleaseMouse() override { ++releaseCount; }
    void CursorChanged(int c) override { cursor = c; }

    // The text dialog: its answers, its start choices, and a colour the
    // next run picks with its colour button.
    std::deque<std::optional<TextChoice>> texts;
    std::vector<TextChoice> textStarts;
    std::optional<COLORREF> textColour;
    std::optional<TextChoice> AskText(const TextChoice& start, TextColour& button) override
    {
        textStarts.push_back(start);
        if (textColour)
            button.SetForeground(*std::exchange(textColour, std::nullopt));
        return next(texts);
    }

private:
    template <typename T>
    std::optional<T> next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty()) {
            ++dialogsUnanswered;
            return std::nullopt;
        }
        std::optional<T> a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace tapetra::test
