/*
 * Keeps at most one translator installed, through a single owning pointer that installing and
 * removing share.
 */
#include "tests/support/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& InstalledTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool InstallEditionTranslator(const Resources::Edition& edition)
{
    RemoveEditionTranslator();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(Resources::TranslationPath(edition)) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Stored only once loading and installing succeeded; on failure the local pointer deletes the
    // translator and the slot stays empty.
    InstalledTranslator() = std::move(translator);
    return true;
}

void RemoveEditionTranslator()
{
    if (auto& translator = InstalledTranslator()) {
        // Uninstalled before it is deleted, while the pointer is still valid.
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}
