#pragma once

#include <QString>

#include <optional>

// The KML document without anything that names a resource outside it: every NetworkLink, every href and
// targetHref element, every href attribute and every styleUrl that is not a "#id" inside the document.
// Names, descriptions, geometry, times and the document's own styles stay as they were. A map showing evidence
// must never fetch what the evidence names. Nothing when the text is not well-formed XML.
std::optional<QString> CleanKml(const QString& kml);
