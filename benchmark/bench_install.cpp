// The benchmark's Windows half. It carries the installer's own resources (the same resource
// script: product strings, package, digest) and times the installer's code in-process:
//
//   bench_install extract          times ExtractPayload into a fresh work folder
//   bench_install install [DIR]    times a whole worker run, from starting the worker to code 7
//   bench_install phases           splits the extraction's time into its parts
//
// Reports go, as the installer's do, to a window on the first thread; here it only records
// them. Results are printed as "name: value" lines for ./bench.
#include <windows.h>
#include <psapi.h>

#include <stdio.h>

#include <atomic>

#include "app/product_loader.h"
#include "benchmark/bench_clock.h"
#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/notify.h"
#include "engine/options.h"
#include "engine/payload.h"
#include "engine/product.h"
#include "engine/setup_thread.h"
#include "core/sha256.h"

namespace {

// What the recording window saw.
struct Recording {
    double progressTime[101] = {};  // when each value first arrived; 0 = never
    int lastProgress = -1;
    int statusTexts = 0;
    int copyDataTexts = 0;
    int failures = 0;
    int endCode = 0;
    double endTime = 0;
};
Recording g_recording;

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        ++g_recording.copyDataTexts;
        return TRUE;
    }
    if (message != WM_SETUP_NOTIFY) return DefWindowProcW(window, message, wParam, lParam);
    switch (wParam) {
    case kNotifyStatusText:
        ++g_recording.statusTexts;
        ReleasePostedStatusText(lParam);
        break;
    case kNotifyProgress: {
        int value = static_cast<int>(static_cast<short>(lParam));
        if (value >= 0 && value <= 100 && g_recording.progressTime[value] == 0) g_recording.progressTime[value] = Now();
        g_recording.lastProgress = value;
        break;
    }
    case kNotifyStepFailed: ++g_recording.failures; break;
    case kNotifySuccess:
    case kNotifyFailure:
        g_recording.endCode = static_cast<int>(wParam);
        g_recording.endTime = Now();
        PostQuitMessage(0);
        break;
    }
    return 0;
}

HWND MakeRecorder() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecorderProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZephynBenchRecorder";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           windowClass.hInstance, nullptr);
}

void PumpUntilQuit() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Samples the process's private bytes while the run lasts: Wine's PeakPagefileUsage is the
// current figure, not a peak, so the peak is taken by sampling as well.
class CMemorySampler {
public:
    // A return before Stop must not leave the thread sampling into a released object.
    ~CMemorySampler() { Stop(); }

    void Start() {
        thread_ = CreateThread(nullptr, 0, &CMemorySampler::Run, this, 0, nullptr);
    }
    void Stop() {
        stop_ = true;
        if (thread_) {
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        Sample();
    }
    SIZE_T peak() const { return peak_; }

    static SIZE_T Current() {
        PROCESS_MEMORY_COUNTERS_EX counters = {};
        counters.cb = sizeof(counters);
        if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                  sizeof(counters)))
            return 0;
        return counters.PrivateUsage > counters.PeakPagefileUsage ? counters.PrivateUsage : counters.PeakPagefileUsage;
    }

private:
    static DWORD WINAPI Run(void* self) {
        CMemorySampler* sampler = static_cast<CMemorySampler*>(self);
        while (!sampler->stop_) {
            sampler->Sample();
            Sleep(5);
        }
        return 0;
    }
    void Sample() {
        SIZE_T now = Current();
        if (now > peak_) peak_ = now;
    }

    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_{false};
    SIZE_T peak_ = 0;
};

// Distinct values 0..89 (the extraction's share of the scale) and the longest time between
// two of them, in arrival order.
void PrintExtractionProgress() {
    int values = 0, before = -1, longestAfter = -1;
    double previous = 0, longest = 0;
    for (int value = 0; value <= 89; ++value) {
        double at = g_recording.progressTime[value];
        if (at == 0) continue;
        if (values > 0 && at - previous > longest) {
            longest = at - previous;
            longestAfter = before;
        }
        previous = at;
        before = value;
        ++values;
    }
    printf("progress_values: %d\n", values);
    printf("progress_max_gap_ms: %.0f\n", longest * 1000.0);
    printf("progress_max_gap_after: %d\n", longestAfter);
}

// When each progress value first arrived, in seconds after start, as "value@seconds" pairs on
// one line, and when the run ended: ./bench draws the bar's course from them.
void PrintProgressTimeline(double start) {
    printf("progress_timeline:");
    for (int value = 0; value <= 100; ++value)
        if (g_recording.progressTime[value] != 0) printf(" %d@%.3f", value, g_recording.progressTime[value] - start);
    printf("\n");
    printf("progress_end_seconds: %.3f\n", g_recording.endTime - start);
}

struct ExtractJob {
    HWND window;
    wchar_t workFolder[MAX_PATH];
    int result;
    double seconds;
};

DWORD WINAPI RunExtract(void* param) {
    ExtractJob* job = static_cast<ExtractJob*>(param);
    double start = Now();
    job->result = ExtractPayload(job->window, job->workFolder);
    job->seconds = Now() - start;
    PostMessageW(job->window, WM_SETUP_NOTIFY, job->result ? kNotifySuccess : kNotifyFailure, 0);
    return 0;
}

int BenchExtract(HWND window) {
    ExtractJob job = {window, {}, 0, 0};
    if (!MakeWorkFolder(job.workFolder)) {
        fprintf(stderr, "bench_install: no work folder\n");
        return 1;
    }
    wchar_t app[MAX_PATH];
    FormatText(app, MAX_PATH, L"%ls\\app", job.workFolder);
    PrepareFolder(app, 1);
    // How soon the first bytes and the first percent arrive: the bar's first move.
    double begun = Now(), firstBytes = 0, firstPercent = 0;
    unsigned long long percent = static_cast<unsigned long long>(CurrentProductInfo()->installSize / 100);
    HANDLE thread = CreateThread(nullptr, 0, RunExtract, &job, 0, nullptr);
    while (WaitForSingleObject(thread, 1) == WAIT_TIMEOUT && !firstPercent) {
        unsigned long long bytes = 0;
        UnpackedByteCount(nullptr, &bytes);
        if (bytes && !firstBytes) firstBytes = Now();
        if (bytes >= percent && !firstPercent) firstPercent = Now();
    }
    PumpUntilQuit();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    DeleteFolderWithContents(job.workFolder);
    if (!job.result) {
        fprintf(stderr, "bench_install: extraction failed\n");
        return 1;
    }
    printf("extract_seconds: %.3f\n", job.seconds);
    printf("first_bytes_ms: %.0f\n", (firstBytes - begun) * 1000.0);
    printf("first_percent_ms: %.0f\n", (firstPercent - begun) * 1000.0);
    printf("status_texts: %d\n", g_recording.statusTexts);
    return 0;
}

// Where the extraction's time goes: checking and writing out the package, then unpacking it;
// what one walk of the unpacked tree costs (the monitor's measurement), and removing it all.
int BenchPhases() {
    wchar_t workFolder[MAX_PATH], package[MAX_PATH], output[MAX_PATH];
    if (!MakeWorkFolder(workFolder)) return 1;
    FormatText(package, MAX_PATH, L"%ls\\app.7z", workFolder);
    FormatText(output, MAX_PATH, L"%ls\\app\\", workFolder);
    // The two halves of the check, each on its own: hashing the resource, writing it out.
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(kPackageResourceId), kPackageResourceType);
    const void* bytes = found ? LockResource(LoadResource(self, found)) : nullptr;
    DWORD size = found ? SizeofResource(self, found) : 0;
    unsigned char digest[kSha256Size];
    double hashStart = Now();
    if (bytes) Sha256(bytes, size, digest);
    double hashed = Now();
    WriteResourceToFile(self, kPackageResourceType, kPackageResourceId, package);
    double copied = Now();
    wchar_t second[MAX_PATH];
    FormatText(second, MAX_PATH, L"%ls\\second.7z", workFolder);
    WriteResourceToFile(self, kPackageResourceType, kPackageResourceId, second);
    printf("second_write_seconds: %.3f\n", Now() - copied);
    printf("hash_seconds: %.3f\n", hashed - hashStart);
    printf("package_write_seconds: %.3f\n", copied - hashed);

    double start = Now();
    int written = WriteVerifiedPackage(self, package);
    double verified = Now();
    CISCompressor compressor;
    compressor.propertiesSize = kLzmaPropertiesSize;
    int unpacked = written && compressor.Decompress(package, output);
    double decoded = Now();
    unsigned long long folderSize = 0;
    const int walks = 20;
    for (int i = 0; i < walks; ++i) GetFolderSize(output, &folderSize);
    double walked = Now();
    DeleteFolderWithContents(workFolder);
    double deleted = Now();
    if (!unpacked) return 1;
    printf("verify_and_write_seconds: %.3f\n", verified - start);
    printf("decompress_seconds: %.3f\n", decoded - verified);
    printf("folder_walk_ms: %.2f\n", (walked - decoded) * 1000.0 / walks);
    printf("work_folder_delete_seconds: %.3f\n", deleted - walked);
    return 0;
}

// The shipped steps, each wrapped to note how long it took.
double g_stepSeconds[7];
const InstallSteps* g_shipped;

template <int Index, typename Call>
int Timed(Call call) {
    double start = Now();
    int result = call();
    g_stepSeconds[Index] += Now() - start;
    return result;
}

int TimedExtract(HWND w, const wchar_t* f) {
    return Timed<0>([&] { return g_shipped->extractPayload(w, f); });
}
int TimedRemove(HWND w, const wchar_t* f, short* c, InstallOptions o) {
    return Timed<1>([&] { return g_shipped->removePreviousInstall(w, f, c, o); });
}
int TimedDeploy(HWND w, const wchar_t* f, short* c, InstallOptions o) {
    return Timed<2>([&] { return g_shipped->deployFiles(w, f, c, o); });
}
int TimedConfig(HWND w, short* c, InstallOptions o) {
    return Timed<3>([&] { return g_shipped->writeConfigFiles(w, c, o); });
}
int TimedRegistry(HWND w, const wchar_t* f, short* c, InstallOptions o) {
    return Timed<4>([&] { return g_shipped->writeRegistry(w, f, c, o); });
}
int TimedShortcuts(HWND w, const wchar_t* f, short* c, InstallOptions o) {
    return Timed<5>([&] { return g_shipped->createShortcuts(w, f, c, o); });
}
int TimedUninstallEntry(HWND w, short* c, InstallOptions o) {
    return Timed<6>([&] { return g_shipped->writeUninstallEntry(w, c, o); });
}

const char* const kStepNames[7] = {"extract", "remove", "deploy", "config", "registry", "shortcuts", "uninstall_entry"};

InstallSteps TimedSteps() {
    g_shipped = &DefaultInstallSteps();
    InstallSteps steps = *g_shipped;
    steps.extractPayload = TimedExtract;
    steps.removePreviousInstall = TimedRemove;
    steps.deployFiles = TimedDeploy;
    steps.writeConfigFiles = TimedConfig;
    steps.writeRegistry = TimedRegistry;
    steps.createShortcuts = TimedShortcuts;
    steps.writeUninstallEntry = TimedUninstallEntry;
    return steps;
}

int BenchInstall(HWND window, const wchar_t* installDir) {
    InstallOptions options = {};
    options.startMenuOption = 1;
    options.taskbarOption = 1;
    options.launchOption = 0;
    CopyText(options.installDir, installDir);
    StartRecord record = {&options, window};

    SIZE_T before = CMemorySampler::Current();
    CMemorySampler sampler;
    sampler.Start();
    static const InstallSteps steps = TimedSteps();
    double start = 0;
    {
        CSetupThread worker(steps);  // its end waits for the thread
        start = Now();
        if (!worker.Start(&record)) {
            fprintf(stderr, "bench_install: the worker did not start\n");
            return 1;
        }
        PumpUntilQuit();
    }
    double seconds = g_recording.endTime - start;
    sampler.Stop();
    if (g_recording.endCode != kNotifySuccess) {
        fprintf(stderr, "bench_install: the installation failed (code %d, last progress %d)\n", g_recording.endCode,
                g_recording.lastProgress);
        return 1;
    }
    printf("install_seconds: %.3f\n", seconds);
    double extracted = g_recording.progressTime[89] ? g_recording.progressTime[89] - start : 0;
    printf("install_extract_seconds: %.3f\n", extracted);
    printf("private_bytes_before: %lu\n", static_cast<unsigned long>(before));
    printf("peak_private_bytes: %lu\n", static_cast<unsigned long>(sampler.peak()));
    printf("status_texts: %d\n", g_recording.statusTexts + g_recording.copyDataTexts);
    double inSteps = 0;
    for (int i = 0; i < 7; ++i) {
        printf("step_%s_seconds: %.3f\n", kStepNames[i], g_stepSeconds[i]);
        inSteps += g_stepSeconds[i];
    }
    // The monitor's wind-down, the driver's own raises and the work folder's removal.
    printf("outside_steps_seconds: %.3f\n", seconds - inSteps);
    PrintExtractionProgress();
    PrintProgressTimeline(start);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bench_install extract | install [DIR] | phases\n");
        return 2;
    }
    static ProductInfo product;
    if (!LoadProductInfo(GetModuleHandleW(nullptr), &product)) {
        fprintf(stderr, "bench_install: no product strings\n");
        return 1;
    }
    SetCurrentProductInfo(&product);
    HWND window = MakeRecorder();
    if (!window) return 1;
    int result = 2;
    if (!wcscmp(argv[1], L"extract")) {
        result = BenchExtract(window);
    } else if (!wcscmp(argv[1], L"phases")) {
        result = BenchPhases();
    } else if (!wcscmp(argv[1], L"install")) {
        wchar_t installDir[MAX_PATH] = L"C:\\Program Files (x86)\\Corvane\\zephyn";
        if (argc > 2) CopyText(installDir, argv[2]);
        result = BenchInstall(window, installDir);
    }
    fflush(stdout);
    DestroyWindow(window);
    return result;
}
