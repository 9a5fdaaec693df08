// The host's texts of a file the engine called malformed, as every reader of engine errors takes
// them: the kind, the notice of a failed write and the check before a backup. When the host
// looked and found the disk failing (the file could not be read again, the folder took no write)
// or the file whole, its text names the disk first; only damage the engine's check found is
// damage.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter/types';
import type * as Notifications from '../../platform/notifications';
import { engineFailureKind, type EngineFailureKind } from './engineFailure';
import { databaseProblems } from './quickCheck';
import { databaseFailureWords, rememberBackupsFolder } from './sessionFailure';
import { reportWriteFailure } from './writeFailure';

const shown = vi.hoisted(() => [] as unknown[]);
vi.mock('../../platform/notifications', async (original) => ({
  ...(await original<typeof Notifications>()),
  showFailureNotification: (request: unknown) => {
    shown.push(request);
    return 'notice';
  },
}));

afterEach(() => {
  shown.length = 0;
  vi.restoreAllMocks();
});

const FOLDER = '/home/u/.local/share/com.kelpa.desktop';
const MALFORMED = 'error returned from database: (code: 11) database disk image is malformed';

/** The host's texts, as it words them. */
const TEXTS: readonly [string, string, EngineFailureKind][] = [
  [
    'the file cannot be opened again (a file system shut down under the program)',
    `error returned from database: (code: 266) disk I/O error: opening ${FOLDER}/notes.db again: Input/output error; what was read did not match: ${MALFORMED}`,
    'diskRefused',
  ],
  [
    'a read of the file fails',
    `error returned from database: (code: 266) disk I/O error: reading ${FOLDER}/notes.db again at byte 0: Input/output error; what was read did not match: ${MALFORMED}`,
    'diskRefused',
  ],
  [
    'the next report after the disk was found failing',
    `error returned from database: (code: 266) disk I/O error: reading ${FOLDER}/notes.db again at byte 0: Input/output error; what was read after it did not match: ${MALFORMED}`,
    'diskRefused',
  ],
  [
    'the folder is full',
    `error returned from database: (code: 13) database or disk is full: the folder takes no write: creating a file in ${FOLDER}: No space left on device; what was read did not match: ${MALFORMED}`,
    'diskRefused',
  ],
  [
    'the folder became read-only',
    `error returned from database: (code: 1544) attempt to write a readonly database: the folder takes no write: creating a file in ${FOLDER}: Read-only file system; what was read did not match: ${MALFORMED}`,
    'notWritable',
  ],
  [
    'the file reads whole and the check finds no damage',
    `error returned from database: (code: 266) disk I/O error: ${FOLDER}/notes.db reads whole again, its folder takes writes and the engine's check finds no damage in it; what was read did not match: ${MALFORMED}`,
    'diskRefused',
  ],
  [
    'the check could not finish',
    `error returned from database: (code: 266) disk I/O error: the engine's check of ${FOLDER}/notes.db did not finish in 30 s; what was read did not match: ${MALFORMED}`,
    'diskRefused',
  ],
  [
    'a file that is no database, which cannot be read again',
    `error returned from database: (code: 266) disk I/O error: reading ${FOLDER}/notes.db again at byte 0: Input/output error; what was read did not match: error returned from database: (code: 26) file is not a database`,
    'diskRefused',
  ],
  [
    'damage that the check of the file found',
    `${MALFORMED}; the engine's check of the file found: *** in database main *** Page 4: btreeInitPage() returns error code 11`,
    'damaged',
  ],
  ['a file that is no database, read again', 'error returned from database: (code: 26) file is not a database', 'notADatabase'],
];

describe('a malformed file the host looked at', () => {
  it.each(TEXTS)('%s is of its kind', (_what, text, kind) => {
    expect(engineFailureKind(text)).toBe(kind);
  });

  it.each(TEXTS)(
    '%s: the notice of the failed write names the disk, or the damage with the backups, in plain words',
    (_what, text, kind) => {
      vi.spyOn(console, 'error').mockImplementation(() => {});
      reportWriteFailure((key) => `<${key}>`, '[test]', 'editor.saveFailedTitle', new Error(text));
      const disk = kind === 'diskRefused' || kind === 'notWritable';
      expect(shown).toEqual([
        disk
          ? { title: '<editor.saveFailedTitle>', message: '<database.diskRefusedWrites>', copyExtra: text }
          : { title: '<editor.saveFailedTitle>', message: '<database.damagedInSession>', detail: text, autoClose: false },
      ]);
    },
  );

  it.each(TEXTS)('%s: the check before a backup calls only damage a finding', async (_what, text, kind) => {
    const adapter = { select: () => Promise.reject(new Error(text)) } as unknown as PlatformAdapter;
    if (kind === 'damaged') {
      await expect(databaseProblems(adapter)).resolves.toEqual([text]);
    } else {
      await expect(databaseProblems(adapter)).rejects.toThrow(text);
    }
  });
});

// A write refused while the program runs: the host puts the folder's refusal, coded as when the
// file is opened, in front of the engine's error when the folder's file system is mounted read-only.
const REFUSED_WRITES: readonly [string, string, EngineFailureKind][] = [
  [
    'a write refused on a file system remounted read-only',
    `error returned from database: (code: 1544) attempt to write a readonly database: the folder takes no write: the file system holding ${FOLDER}: Read-only file system; the engine's own error: error returned from database: (code: 778) disk I/O error`,
    'notWritable',
  ],
  ['a write refused on a file system that takes writes', 'error returned from database: (code: 778) disk I/O error', 'diskRefused'],
  ['a write refused on a full disk', 'error returned from database: (code: 13) database or disk is full', 'diskRefused'],
  [
    'the folder found read-only when the file is opened',
    `error returned from database: (code: 1544) attempt to write a readonly database: the folder takes no write: creating a file in ${FOLDER}: Read-only file system; the engine's own error: error returned from database: (code: 14) unable to open database file`,
    'notWritable',
  ],
];

describe('a write refused while the program runs', () => {
  it.each(REFUSED_WRITES)('%s is named by the first code', (_what, text, kind) => {
    expect(engineFailureKind(text)).toBe(kind);
  });
});

describe('the words of an engine error met while the program runs', () => {
  const BACKUPS = `${FOLDER}/backups`;
  const DAMAGED = `${MALFORMED}; the engine's check of the file found: *** in database main *** Page 4: btreeInitPage() returns error code 11`;

  it.each([
    ['ru', /База заметок повреждена/, /скопируйте нужный backup-\*\.db поверх notes\.db/],
    ['en', /The notes database is damaged/, /copy the desired backup-\*\.db over notes\.db/],
  ])(
    'in %s: damage is said in the language of the page, with the backups folder and the engine text as the detail',
    async (language, damaged, restore) => {
      const { i18n, initTextResource } = await import('../../locales');
      initTextResource();
      await i18n.changeLanguage(language);
      const translate = (key: string, values?: Record<string, string>) => i18n.t(key, values);
      rememberBackupsFolder(BACKUPS);
      const words = databaseFailureWords(translate, DAMAGED, 'database.diskStoppedAnswering');
      expect(words).toEqual({ kind: 'damage', message: expect.stringMatching(damaged), detail: DAMAGED });
      expect(words?.message).toMatch(restore);
      expect(words?.message).toContain(BACKUPS);
      const [, diskText] = TEXTS[0]!;
      const disk = databaseFailureWords(translate, diskText, 'database.diskStoppedAnswering');
      expect(disk).toEqual({ kind: 'disk', message: i18n.t('database.diskStoppedAnswering'), detail: diskText });
      expect(disk?.message).not.toMatch(restore);
    },
  );

  it('names where the backups lie while their folder is not known yet', async () => {
    vi.resetModules();
    const fresh = await import('./sessionFailure');
    const words = fresh.databaseFailureWords(
      (key, values) => `<${key}${values ? ` ${values.folder}` : ''}>`,
      DAMAGED,
      'database.diskStoppedAnswering',
    );
    expect(words?.message).toBe('<database.damagedInSession <database.backupsBesideNotes>>');
  });

  it.each(['database is locked', 'error returned from database: (code: 5) database is locked'])('%s has no words of its own', (text) => {
    expect(databaseFailureWords((key) => key, text, 'database.diskStoppedAnswering')).toBeNull();
  });
});
