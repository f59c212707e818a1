/*
 * Builds small map files as text and makes the engine find them ahead of its other resources. A
 * test composes objects with object(), wraps them with mapXml(), and either writes the text itself
 * or hands it to installLevel(). Two file-level variables hold the search paths from before the
 * first install, so one restoreSearchPaths() undoes several installs.
 */
#include "LevelFixture.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "TestEnv.h"
#include "engine/data/FileUtils.h"

namespace levelfixture {
namespace {
std::vector<std::string> savedPaths;
bool saved = false;
} // namespace

std::string mapXml(const std::string& properties, const std::string& objects, int columns)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << columns
        << "\" height=\"20\" tilewidth=\"36\" tileheight=\"36\" infinite=\"0\">\n";
    if (!properties.empty()) out << " <properties>\n" << properties << " </properties>\n";
    out << " <objectgroup id=\"2\" name=\"GameObject\">\n" << objects << " </objectgroup>\n</map>\n";
    return out.str();
}

std::string object(int id, const std::string& attributes, const std::string& properties)
{
    std::ostringstream out;
    out << "  <object id=\"" << id << "\" " << attributes;
    if (properties.empty()) {
        out << "/>\n";
        return out.str();
    }
    out << ">\n   <properties>\n";
    std::stringstream list(properties);
    std::string entry;
    while (std::getline(list, entry, '|')) {
        // Cut at the first '=', so a value may hold more of them; without one the whole entry is
        // the name and the value is empty. The colon is searched for in the name alone:
        // "type:int=3" gives type, int and 3.
        const size_t eq = entry.find('=');
        std::string name = entry.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : entry.substr(eq + 1);
        std::string type;
        const size_t colon = name.find(':');
        if (colon != std::string::npos) {
            type = name.substr(colon + 1);
            name = name.substr(0, colon);
        }
        out << "    <property name=\"" << name << "\"";
        if (!type.empty()) out << " type=\"" << type << "\"";
        out << " value=\"" << value << "\"/>\n";
    }
    out << "   </properties>\n  </object>\n";
    return out.str();
}

std::string installLevel(const std::string& testName, int level, const std::string& xml)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Only the first install saves the paths; a second one would otherwise save a list that
    // already holds the first folder.
    if (!saved) {
        savedPaths = files->getSearchPaths();
        saved = true;
    }
    const std::string dir = testenv::makeTempDir(testName);
    files->createDirectory(dir + "conf");
    std::ofstream(dir + "conf/Level_" + std::to_string(level) + ".tmx") << xml;
    files->addSearchPath(dir, true);
    return dir;
}

void restoreSearchPaths()
{
    if (saved) engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
    saved = false;
}

} // namespace levelfixture
