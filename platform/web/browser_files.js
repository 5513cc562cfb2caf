// What Emscripten's file system lacks and the save store uses: a hard link, with which a new
// save appears under its name complete or not at all. Here it is a copy made only when the
// new name is free, which is the same for a file whose temporary name goes right after.
mergeInto(LibraryManager.library, {
  __syscall_linkat__deps: ['$FS', '$SYSCALLS'],
  __syscall_linkat: function (olddirfd, oldpath, newdirfd, newpath, flags) {
    try {
      var from = SYSCALLS.calculateAt(olddirfd, UTF8ToString(oldpath));
      var to = SYSCALLS.calculateAt(newdirfd, UTF8ToString(newpath));
      if (FS.analyzePath(to).exists) return -{{{ cDefine('EEXIST') }}};
      FS.writeFile(to, FS.readFile(from), { flags: 'wx', mode: FS.stat(from).mode & 511 });
      return 0;
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },
});
