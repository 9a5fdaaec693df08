// A fake desktop handler for folders and web links: a .desktop file in the program's XDG data
// folder, made the default for folders and http(s) by mimeapps.list in its XDG config folder,
// whose command is a script that records the arguments it was started with.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { HANG_MS } from './wait.mjs';

export function installFakeHandler(home) {
  const log = path.join(home.root, 'opened.log');
  const script = path.join(home.root, 'record-open.sh');
  writeFileSync(script, `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a" >> '${log}'; done\n`);
  chmodSync(script, 0o755);
  const apps = path.join(home.data, 'applications');
  mkdirSync(apps, { recursive: true });
  writeFileSync(
    path.join(apps, 'kelpa-test-opener.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Kelpa test opener',
      `Exec=${script} %u`,
      'NoDisplay=true',
      'MimeType=inode/directory;x-scheme-handler/http;x-scheme-handler/https;',
      '',
    ].join('\n'),
  );
  writeFileSync(
    path.join(home.config, 'mimeapps.list'),
    [
      '[Default Applications]',
      'inode/directory=kelpa-test-opener.desktop',
      'x-scheme-handler/http=kelpa-test-opener.desktop',
      'x-scheme-handler/https=kelpa-test-opener.desktop',
      '',
    ].join('\n'),
  );
  return {
    // The arguments recorded so far, one per line.
    calls: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
    // Waits until `count` arguments were recorded.
    async waitFor(count, timeoutMs = HANG_MS) {
      const end = Date.now() + timeoutMs;
      while (this.calls().length < count) {
        if (Date.now() > end) throw new Error(`the handler recorded ${this.calls().length} of ${count} calls`);
        await new Promise((r) => setTimeout(r, 50));
      }
      return this.calls();
    },
  };
}
