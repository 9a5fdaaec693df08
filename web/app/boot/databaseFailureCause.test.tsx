// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, initTextResource } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { databaseFailureLines, showBootFailure } from './databaseFailureCause';

const page = readFileSync(path.join(__dirname, '../../index.html'), 'utf8');
const cause = () => document.getElementById('boot-fallback-cause')!;
const folders = { dataDir: '/home/u/.local/share/com.kelpa.desktop', backupsDir: '/home/u/.local/share/com.kelpa.desktop/backups' };
const adapter = {
  resolveDirectory: async (_base: string, name?: string) => (name === undefined ? folders.dataDir : `${folders.dataDir}/${name}`),
} as unknown as PlatformAdapter;

initTextResource();

beforeEach(async () => {
  document.body.innerHTML = new DOMParser().parseFromString(page, 'text/html').body.innerHTML;
  await i18n.changeLanguage('en');
});

describe('the cause of a failed start-up on notes.db', () => {
  it.each([
    [
      'error returned from database: (code: 14) unable to open database file',
      /data folder \/home\/u\/.*com\.kelpa\.desktop is probably not writable/,
      'disk',
    ],
    ['error returned from database: (code: 8) attempt to write a readonly database', /probably not writable/, 'disk'],
    [
      'error returned from database: (code: 26) file is not a database',
      /notes\.db in \/home\/u\/.*com\.kelpa\.desktop is not a database/,
      'file',
    ],
    ['first: migration 3 failed: error returned from database: (code: 11) database disk image is malformed', /is damaged/, 'file'],
    [
      'error returned from database: (code: 778) disk I/O error',
      /could not read or write notes\.db in \/home\/u\/.*Check the disk and its free space/,
      'disk',
    ],
    ['error returned from database: (code: 13) database or disk is full', /Check the disk and its free space/, 'disk'],
    [
      'error returned from database: (code: 778) disk I/O error; what was read after it did not match: (code: 11) database disk image is malformed',
      /the disk or folder holding it stopped answering/,
      'disk',
    ],
    [
      'error returned from database: (code: 266) disk I/O error: opening /home/u/.local/share/com.kelpa.desktop/notes.db again: Input/output error; what was read did not match: error returned from database: (code: 11) database disk image is malformed',
      /the disk or folder holding it stopped answering/,
      'disk',
    ],
    [
      'while executing migration 3 (links): error returned from database: (code: 13) database or disk is full: the folder takes no write: creating a file in /home/u/.local/share/com.kelpa.desktop: No space left on device; what was read did not match: error returned from database: (code: 26) file is not a database',
      /Check the disk and its free space/,
      'disk',
    ],
    [
      "error returned from database: (code: 266) disk I/O error: /home/u/.local/share/com.kelpa.desktop/notes.db reads whole again, its folder takes writes and the engine's check finds no damage in it; what was read did not match: error returned from database: (code: 11) database disk image is malformed",
      /the disk or folder holding it stopped answering/,
      'disk',
    ],
    [
      "unable to open database file /home/u/.local/share/com.kelpa.desktop/notes.db: error returned from database: (code: 266) disk I/O error: reading /home/u/.local/share/com.kelpa.desktop/notes.db again at byte 0: Input/output error; the engine's own error: error returned from database: (code: 14) unable to open database file",
      /the disk or folder holding it stopped answering/,
      'disk',
    ],
    [
      "unable to open database file /home/u/.local/share/com.kelpa.desktop/notes.db: error returned from database: (code: 1544) attempt to write a readonly database: the folder takes no write: creating a file in /home/u/.local/share/com.kelpa.desktop: Read-only file system; the engine's own error: error returned from database: (code: 14) unable to open database file",
      /probably not writable/,
      'disk',
    ],
  ] as const)(
    '%s is said in plain words, with the backups folder and, for a damaged file only, how to restore one',
    (message, words, fault) => {
      const lines = databaseFailureLines(message, folders, (key, values) => i18n.t(key, values));
      expect(lines[0]).toMatch(words);
      expect(lines[1]).toContain('/home/u/.local/share/com.kelpa.desktop/backups');
      if (fault === 'file') {
        expect(lines[1]).toBe(
          'Daily backups are in /home/u/.local/share/com.kelpa.desktop/backups. To restore: quit the app, copy the desired backup-*.db over notes.db, then relaunch.',
        );
      } else {
        expect(lines[1]).toMatch(/notes\.db itself is not damaged: there is no need to restore a backup/);
        expect(lines[1]).not.toMatch(/backup-\*\.db|over notes\.db/);
      }
    },
  );

  it.each([
    [
      'ru',
      'error returned from database: (code: 266) disk I/O error',
      /перестали отвечать/,
      /восстанавливать резервную копию не нужно/,
      /скопируйте/,
    ],
    [
      'en',
      'error returned from database: (code: 266) disk I/O error',
      /stopped answering/,
      /no need to restore a backup/,
      /copy the desired/,
    ],
    [
      'ru',
      'error returned from database: (code: 11) database disk image is malformed',
      /повреждён/,
      /скопируйте нужный backup-\*\.db поверх notes\.db/,
      /не нужно/,
    ],
    [
      'en',
      'error returned from database: (code: 11) database disk image is malformed',
      /is damaged/,
      /copy the desired backup-\*\.db over notes\.db/,
      /no need/,
    ],
  ])(
    'in %s, %s: the cause and what to do with the backups in the language of the interface',
    async (language, message, cause, backups, absent) => {
      await i18n.changeLanguage(language);
      const lines = databaseFailureLines(message, folders, (key, values) => i18n.t(key, values));
      expect(lines).toHaveLength(2);
      expect(lines[0]).toMatch(cause);
      expect(lines[1]).toMatch(backups);
      expect(lines[1]).toContain(folders.backupsDir);
      expect(lines.join(' ')).not.toMatch(absent);
    },
  );

  it.each(['database is locked', 'error returned from database: (code: 5) database is locked', 'page has no #root element'])(
    '%s adds nothing',
    async (message) => {
      expect(databaseFailureLines(message, folders, (key) => key)).toEqual([]);
      await showBootFailure(new Error(message), adapter);
      expect(document.getElementById('boot-fallback-detail')!.textContent).toBe(message);
      expect(cause().hidden).toBe(true);
    },
  );

  it.each([
    ['ru', 'При запуске что-то пошло не так, извините.', 'Перезапустить', 'Скопировать ошибку', 'не база данных'],
    ['en', 'Something went wrong while starting, sorry.', 'Restart', 'Copy error to clipboard', 'is not a database'],
  ])(
    'in %s: shows the plain words with the engine text, not after it, in the language of the interface',
    async (language, line, restart, copy, words) => {
      await i18n.changeLanguage(language);
      let folderAnswered: () => void = () => {};
      const folderAnswers = new Promise<void>((resolve) => (folderAnswered = resolve));
      const slowAdapter = {
        resolveDirectory: async (base: string, name?: string) => {
          await folderAnswers;
          return adapter.resolveDirectory(base as never, name);
        },
      } as unknown as PlatformAdapter;
      const error = new Error('error returned from database: (code: 26) file is not a database');
      const shown = showBootFailure(error, slowAdapter);
      await Promise.resolve();
      expect(document.getElementById('boot-fallback')!.hidden).toBe(true);
      folderAnswered();
      await vi.waitFor(() => expect(document.getElementById('boot-fallback')!.hidden).toBe(false));
      expect(cause().hidden).toBe(false);
      await shown;

      const screen = document.getElementById('boot-fallback-error')!;
      expect(screen.querySelector('.boot-fallback-line')!.textContent).toBe(line);
      expect(document.getElementById('boot-fallback-restart')!.textContent).toBe(restart);
      expect(document.getElementById('boot-fallback-copy')!.textContent).toBe(copy);
      expect(document.getElementById('boot-fallback')!.getAttribute('lang')).toBe(language);
      expect(cause().textContent).toContain(words);
      expect(document.getElementById('boot-fallback-detail')!.textContent).toBe(error.message);
    },
  );
});
