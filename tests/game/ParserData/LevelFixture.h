#pragma once

#include <string>

namespace levelfixture {

/// Map XML of an orthogonal map of `columns` x 20 tiles of 36 px (720 px high) with the given map
/// properties ("<property .../>" lines) and the body of the object group "GameObject".
std::string mapXml(const std::string& properties, const std::string& objects, int columns = 100);
/// One rectangle object; `attributes` is written into the element, `properties` as its custom properties
/// (pairs "name=value" separated by '|'; an optional ":type" after the name sets the property's type).
std::string object(int id, const std::string& attributes, const std::string& properties = "");

/// Writes `xml` as "conf/Level_<level>.tmx" under a fresh folder put first among the search paths; the
/// folder's path is returned. Call restoreSearchPaths() when done.
std::string installLevel(const std::string& testName, int level, const std::string& xml);
void restoreSearchPaths();

} // namespace levelfixture
