/*
 * Turns the manager's signals into short text lines, so that a test can compare a whole run with a
 * list of strings. Each connection converts its arguments and passes the line to one shared
 * lambda, which appends it to lines. Signals from another thread show up only once the thread of
 * context_ runs its event loop, so a test has to process events before it reads lines.
 */
#include "tests/acquisition/SignalLog.h"

SignalLog::SignalLog(Acquisition::AcquisitionManager& manager)
{
    // Through a context object of the test's thread, so that signals emitted on the worker arrive queued.
    using Manager = Acquisition::AcquisitionManager;
    // Each connection holds a copy of this lambda, and the copies point to this object. context_
    // is declared after lines and so destroyed first, which ends the connections while lines still
    // exists.
    auto add = [this](std::string line) { lines.push_back(std::move(line)); };
    QObject::connect(
        &manager, &Manager::signalFeatureFound, &context_, [add](QString name) { add("found " + name.toStdString()); });
    QObject::connect(&manager, &Manager::signalContentFeatureFound, &context_,
        [add](int type) { add("content found " + std::to_string(type)); });
    QObject::connect(
        &manager, &Manager::signalFeatureAcquired, &context_, [add](int i) { add("acquired " + std::to_string(i)); });
    QObject::connect(&manager, &Manager::signalContentFeatureAcquired, &context_,
        [add](int type) { add("content acquired " + std::to_string(type)); });
    QObject::connect(&manager, &Manager::signalFeatureFailed, &context_, [add](int i) { add("failed " + std::to_string(i)); });
    QObject::connect(&manager, &Manager::signalPropertiesAcquired, &context_, [add] { add("properties"); });
    QObject::connect(&manager, &Manager::signalAcquisitionIsAboutToStart, &context_,
        [add](int id) { add("about to start " + std::to_string(id)); });
    QObject::connect(&manager, &Manager::signalCaseIsEmpty, &context_, [add] { add("case is empty"); });
    // The last two strings are left out: progress 0 with the text "Evidence tree" becomes
    // "progress 0 Evidence tree".
    QObject::connect(&manager, &Manager::signalOnProgress, &context_, [add](int progress, QString text, QString, QString) {
        add("progress " + std::to_string(progress) + " " + text.toStdString());
    });
    QObject::connect(
        &manager, &Manager::signalOnTotalProgress, &context_, [add](int progress) { add("total " + std::to_string(progress)); });
    QObject::connect(
        &manager, &Manager::signalEnableCancel, &context_, [add](bool value) { add(value ? "cancel on" : "cancel off"); });
}
