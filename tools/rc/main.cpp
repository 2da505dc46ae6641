// zef_rc: compiles the resource scripts of one module into a C++ source that registers the
// resources under that module when it is loaded.
//   zef_rc -o <out.cpp> [--depfile <out.d>] [-I <folder>]... [-D <name>[=<value>]]... <script.rc>...
// The output is put in place through the layer's safe file replacement.
#include "rc.h"

#include <winport.h>

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string CString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string Generate(const std::vector<rc::Resource>& resources, const std::vector<std::string>& scripts) {
    std::ostringstream o;
    o << "// Resources compiled by zef_rc from";
    for (const std::string& s : scripts) o << " " << s.substr(s.find_last_of('/') + 1);
    o << "; do not edit.\n#include <winport_user.h>\n\nnamespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const std::vector<uint8_t>& d = resources[i].data;
        o << "alignas(4) const BYTE r" << i << "[] = {";
        if (d.empty()) o << "0";
        for (size_t k = 0; k < d.size(); ++k) {
            if (k % 16 == 0) o << "\n    ";
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02x,", d[k]);
            o << buf;
        }
        o << "\n};\n";
    }
    o << "\nconst winport::user32::ResourceEntry entries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const rc::Resource& r = resources[i];
        o << "    {" << r.typeId << ", " << (r.typeName.empty() ? "nullptr" : CString(r.typeName)) << ", " << r.nameId << ", "
          << (r.nameText.empty() ? "nullptr" : CString(r.nameText)) << ", " << r.language << ", r" << i << ", "
          << r.data.size() << "},\n";
    }
    if (resources.empty()) o << "    {0, nullptr, 0, nullptr, 0, nullptr, 0},\n";
    o << "};\n\n"
      << "struct Registration {\n"
      << "    Registration() { winport::user32::RegisterModuleResources(entries, entries, " << resources.size() << "); }\n"
      << "    ~Registration() { winport::user32::UnregisterModuleResources(entries); }\n"
      << "} registration;\n\n}  // namespace\n";
    return o.str();
}

std::string Escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '$') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, depfile;
    std::vector<std::string> includeDirs, scripts;
    std::map<std::string, std::string> defines;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "zef_rc: " << what << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-o") output = value("-o");
        else if (a == "--depfile") depfile = value("--depfile");
        else if (a == "-I") includeDirs.push_back(value("-I"));
        else if (a.rfind("-I", 0) == 0) includeDirs.push_back(a.substr(2));
        else if (a == "-D" || a.rfind("-D", 0) == 0) {
            std::string d = a == "-D" ? value("-D") : a.substr(2);
            size_t eq = d.find('=');
            defines[d.substr(0, eq)] = eq == std::string::npos ? "1" : d.substr(eq + 1);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "zef_rc: unknown option " << a << "\n";
            return 2;
        } else {
            scripts.push_back(a);
        }
    }
    if (output.empty() || scripts.empty()) {
        std::cerr << "usage: zef_rc -o <out.cpp> [--depfile <out.d>] [-I <folder>] [-D <name>[=<value>]] <script.rc>...\n";
        return 2;
    }
    try {
        rc::ModuleState state;
        std::vector<rc::Resource> resources;
        for (const std::string& script : scripts) {
            std::vector<std::string> dirs = includeDirs;
            std::vector<rc::Token> tokens = rc::Preprocess(script, dirs, defines, &state.files);
            rc::Compile(tokens, FolderOf(script), &state, &resources);
        }
        rc::FinishStrings(state, &resources);
        if (winport::ReplaceFileContents(output, Generate(resources, scripts)) != 0) {
            std::cerr << "zef_rc: cannot write " << output << "\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::ostringstream d;
            d << Escaped(output) << ":";
            for (const std::string& f : state.files) d << " \\\n  " << Escaped(f);
            d << "\n";
            if (winport::ReplaceFileContents(depfile, d.str()) != 0) {
                std::cerr << "zef_rc: cannot write " << depfile << "\n";
                return 1;
            }
        }
    } catch (const rc::Error& e) {
        std::cerr << "zef_rc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
