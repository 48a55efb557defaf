// A stand-in for the client in the updater tests: the demo serves it as the new client, and
// once installed and started it records that it ran (its arguments after the word "ran") in
// "<its own file name>.ran" beside itself.

#include <filesystem>
#include <fstream>

int main(int argc, char *argv[])
{
    const std::filesystem::path self(argv[0]);
    std::ofstream record(self.parent_path() / (self.filename().string() + ".ran"), std::ios::app);
    record << "ran";
    for (int i = 1; i < argc; ++i)
        record << ' ' << argv[i];
    record << '\n';
    return 0;
}
