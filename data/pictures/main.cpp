// picturegen: writes the pictures the system ships into <folder>/Pictures and <folder>/Drawings.
//   picturegen <folder>
#include "pictures.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen <folder>\n");
        // Exit status 2 marks a wrong call; a picture that cannot be written gives 1.
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<pictures::NamedPicture> shown, drawings;
    pictures::PrintoutPictures(shown);
    pictures::ProductPictures(shown);
    pictures::ProductDrawings(drawings);
    // The pairs carry pointers, so the picture lists are not copied into the braced list.
    for (const auto& [folder, list] : {std::pair{"Pictures", &shown}, std::pair{"Drawings", &drawings}}) {
        std::error_code error;
        // The error code keeps this call from throwing; if the folder is missing afterwards,
        // SaveBmp fails below and ends the run. Files written before that stay.
        std::filesystem::create_directories(root / folder, error);
        for (const pictures::NamedPicture& picture : *list) {
            const std::string path = (root / folder / picture.name).string();
            if (!picture.canvas.SaveBmp(path)) {
                std::fprintf(stderr, "picturegen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
