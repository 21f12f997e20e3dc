#include "platform/idle_watch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The watcher is its own small program beside this one, so that the process that waits all day
// does not hold the saver's libraries; it keeps this process's id, so a service manager or a
// script that started `lumivane --idle` still has the watcher.
int runIdleWatcher(uint32_t idleMs, const std::vector<std::string>& runWords) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        fprintf(stderr, "lumivane: cannot find this program's own path for the idle watcher\n");
        return 1;
    }
    self[length] = '\0';
    std::string saver = self;
    std::string watcher = saver.substr(0, saver.rfind('/') + 1) + "lumivane-idle";
    std::string milliseconds = std::to_string(idleMs);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("lumivane-idle"));
    argv.push_back(const_cast<char*>(milliseconds.c_str()));
    argv.push_back(const_cast<char*>(saver.c_str()));
    for (const std::string& word : runWords) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(watcher.c_str(), argv.data());
    fprintf(stderr, "lumivane: cannot start the idle watcher %s: %s\n", watcher.c_str(), strerror(errno));
    return 1;
}
