#pragma once

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <ctime>

// One "name value unit" line per figure.
inline void figure(const char *name, double value, const char *unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// A memory figure of this process from /proc/self/status, in MiB.
inline double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const qsizetype length = qsizetype(qstrlen(field));
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The high-water mark of this process's memory (unlike getrusage, not inherited across exec).
inline double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// What the process holds in memory now.
inline double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

// A figure with the limit it must stay under, so a reader sees at once what holds:
// "name value unit (limit L unit: ok)".
inline bool figureWithin(const char *name, double value, double limit, const char *unit)
{
    const bool within = value < limit;
    std::printf("%s %.3f %s (limit %.3f %s: %s)\n", name, value, unit, limit, unit, within ? "ok" : "OVER");
    std::fflush(stdout);
    return within;
}

// The processor time this process used so far (every thread), in ms: beside a wall-clock figure it
// shows how much of it was the program's own work when other programs load the machine.
inline double processorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The calling thread's own processor time: the path other threads wait on, and a figure a busy
// machine inflates far less than the clock.
inline double threadProcessorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// All threads of the process together: the work a step gives the machine, which holds on a busy
// machine where the wall clock does not.
inline double processProcessorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
