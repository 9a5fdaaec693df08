// notes.db that cannot be used as it is: a damaged file is said aloud while the program goes on
// and the good backups stay; a start-up that cannot open the file says why and where the backups are,
// all of it in the interface's language.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  rmdirSync,
  openSync,
  readdirSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
  writeSync,
  closeSync,
} from "node:fs";
import os from "node:os";
import path from "node:path";
import { App, makeHome, SCREENSHOT_ENV } from "./lib/app.mjs";
import { recordNotices, waitForNotice } from "./lib/notices.mjs";
import { sql, select } from "./lib/sql.mjs";
import { setLook, shoot } from "./lib/look.mjs";
import { waitUntil } from "./lib/wait.mjs";

async function withApp(home, body) {
  const app = await App.start({
    home,
    ...(process.env.KELPA_SHOTS ? { env: SCREENSHOT_ENV } : {}),
  });
  try {
    return await body(app);
  } finally {
    await app.stop();
  }
}

// A real notes.db with a table of filler rows (most of the file, so its middle) which no query
// of the program reads, and seven good backups of it from earlier days.
async function homeWithGoodBackups(seed = async () => {}) {
  const home = makeHome();
  await withApp(home, async (app) => {
    await app.waitForBoot();
    await seed(app);
    await sql(app, "CREATE TABLE filler (x TEXT)");
    await sql(
      app,
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) INSERT INTO filler SELECT printf('%0100d', i) FROM n",
    );
  });
  const backups = path.join(home.appData, "backups");
  rmSync(backups, { recursive: true, force: true });
  mkdirSync(backups);
  for (let day = 1; day <= 7; day++)
    copyFileSync(
      path.join(home.appData, "notes.db"),
      path.join(backups, `backup-2020-01-0${day}.db`),
    );
  return { home, backups };
}

const folderContents = (folder) =>
  Object.fromEntries(
    readdirSync(folder)
      .sort()
      .map((name) => [
        name,
        readFileSync(path.join(folder, name)).toString("base64"),
      ]),
  );

const notificationsScript = `return [...document.querySelectorAll('.mantine-Notification-root')].map((n) => ({
  text: n.textContent,
  red: getComputedStyle(n).getPropertyValue('--notification-color').trim() ===
    getComputedStyle(document.documentElement).getPropertyValue('--mantine-color-red-filled').trim(),
}));`;

describe("a damaged notes.db", () => {
  test("is said aloud in red with the backups folder, new notes are still saved, and the good backups stay", async () => {
    const { home, backups } = await homeWithGoodBackups();
    const good = folderContents(backups);
    const file = path.join(home.appData, "notes.db");
    const middle = Math.floor(statSync(file).size / 2 / 4096) * 4096;
    const fd = openSync(file, "r+");
    writeSync(fd, Buffer.alloc(8192, 0xa5), 0, 8192, middle);
    closeSync(fd);

    try {
      await withApp(home, async (app) => {
        await app.waitForBoot();
        const notice = await waitUntil(
          async () =>
            (await app.session.execute(notificationsScript)).find((n) =>
              n.text.includes(backups),
            ),
          "the notice of the damage",
        );
        assert.match(
          notice.text,
          /База заметок повреждена|The notes database is damaged/,
        );
        assert.equal(notice.red, true);

        const shownNote =
          "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null";
        const before = await app.session.execute(shownNote);
        await app.session.clickOn("[data-testid=new-note]");
        await app.session.waitFor(
          `const panel = document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]');
           return panel?.getAttribute('data-editor-panel') !== arguments[0] && panel?.querySelector('.cm-content')?.getAttribute('contenteditable') === 'true';`,
          { args: [before] },
        );
        await app.session.sendKeys(
          await app.session.find(".panelCell[data-panel-visible] .cm-content"),
          "Written anyway",
        );
        await waitUntil(
          async () =>
            (
              await select(
                app,
                "SELECT id FROM entities WHERE kind = 'note' AND body LIKE 'Written anyway%'",
              )
            ).length === 1,
          "the save of the new note",
        );
      });
      assert.deepEqual(folderContents(backups), good);
    } finally {
      rmSync(home.root, { recursive: true, force: true });
    }
  });
});

/** Runs the sqlite3 shell on `file` (a program of its own beside Kelpa); answers its output. */
function sqliteShell(file, statement) {
  const run = spawnSync("sqlite3", [file, ".timeout 5000", statement], {
    encoding: "utf8",
  });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

/** Why a small file system of its own (tmpfs) cannot be mounted here, or false when it can. */
const noSmallDisk = (() => {
  if (process.getuid?.() !== 0) return "mounting a tmpfs needs root";
  const probe = mkdtempSync(path.join(os.tmpdir(), "kelpa-tmpfs-probe-"));
  try {
    const mounted = spawnSync(
      "mount",
      ["-t", "tmpfs", "-o", "size=1m", "tmpfs", probe],
      { encoding: "utf8" },
    );
    if (mounted.status !== 0)
      return `mount -t tmpfs is not permitted here: ${mounted.stderr.trim()}`;
    spawnSync("umount", ["-l", probe]);
    return false;
  } finally {
    rmdirSync(probe);
  }
})();

/** The data folder becomes a small file system of its own (unmounted by the test's end). */
function onSmallDisk(home) {
  const mounted = spawnSync(
    "mount",
    ["-t", "tmpfs", "-o", "size=2m,mode=0700", "tmpfs", home.appData],
    { encoding: "utf8" },
  );
  assert.equal(mounted.status, 0, mounted.stderr);
}

/** Two notes written as the program writes them: their rows and their full-text rows. */
async function twoNotes(app) {
  const now = Date.now();
  await sql(
    app,
    `INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, created_at, updated_at, device_id, local_seq, position)
     VALUES ('n-wombat', 'note', 'Wombat', 'Wombat' || char(10) || 'digs burrows', 'text', 'default', 0, ?, ?, 'seed', 1, 1),
            ('n-numbat', 'note', 'Numbat', 'Numbat' || char(10) || 'eats termites', 'text', 'default', 0, ?, ?, 'seed', 2, 2)`,
    [now, now, now + 1, now + 1],
  );
  await sql(
    app,
    "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities WHERE id LIKE 'n-%'",
  );
}

const cardTitles =
  "return [...document.querySelectorAll('[data-note-card] [data-testid=note-card-title]')].map((t) => t.textContent)";

/** With KELPA_SHOTS=<folder>: the window in a language and a colour scheme, kept as a PNG there. */
async function shootIn(app, name, language, scheme) {
  if (!process.env.KELPA_SHOTS) return;
  await setLook(app, language, scheme);
  await shoot(app, name);
}

/** Types `text` into the place's search field; answers what the place then says of the failed search. */
async function searchFailure(app, text) {
  await app.session.clickOn("[data-testid=search-field]");
  await app.session.sendKeys(
    await app.session.find("[data-testid=search-field]"),
    text,
  );
  return app.session.waitFor(
    "const text = document.querySelector('[data-place-failure]')?.textContent ?? ''; return /Поиск не удался|The search failed/.test(text) ? text : null",
  );
}

describe("a notes.db damaged while the program runs", () => {
  test("a search says it failed and lists nothing, in the notes and the drawings; New note says the damage in plain words with the backups folder", async () => {
    const { home, backups } = await homeWithGoodBackups(twoNotes);
    const file = path.join(home.appData, "notes.db");
    try {
      await withApp(home, async (app) => {
        await app.waitForBoot();
        await waitUntil(
          async () => (await app.session.execute(cardTitles)).length === 2,
          "the two notes listed",
        );
        // The day's copy is written first: the damage comes after the start-up's backup.
        const now = new Date();
        const today = `backup-${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}.db`;
        await waitUntil(() => {
          const names = readdirSync(backups);
          return names.includes(today) && names.length === 7;
        }, "the day's backup, the oldest copy pruned");
        await recordNotices(app);

        // The first bytes of every page but those of the schema are zeroed; a table made by another
        // program then makes the program's connections read the file again.
        const schema = new Set(
          sqliteShell(
            file,
            "SELECT pageno FROM dbstat WHERE name = 'sqlite_schema'",
          )
            .trim()
            .split("\n")
            .map(Number),
        );
        const pages = statSync(file).size / 4096;
        const fd = openSync(file, "r+");
        for (let page = 2; page <= pages; page++)
          if (!schema.has(page))
            writeSync(fd, Buffer.alloc(16), 0, 16, (page - 1) * 4096);
        closeSync(fd);
        sqliteShell(file, "CREATE TABLE touch (x)");

        const failure = await searchFailure(app, "Wombat");
        assert.match(failure, /Поиск не удался|The search failed/);
        assert.match(
          failure,
          /База заметок повреждена|The notes database is damaged/,
        );
        assert.ok(failure.includes(backups), failure);
        assert.match(failure, /\(code: 11\)/);
        assert.deepEqual(await app.session.execute(cardTitles), []);

        await app.session.clickOn("[data-testid=new-note]");
        const notice = await waitForNotice(
          app,
          /Не удалось создать заметку|Could not create the note/,
        );
        assert.match(
          notice.message,
          /База заметок повреждена|The notes database is damaged/,
        );
        assert.ok(notice.message.includes(backups), notice.message);
        assert.match(
          notice.message,
          /\(code: 11\) database disk image is malformed/,
        );
        assert.match(notice.message, /[а-я]/);
        for (const [language, scheme] of [
          ["ru", "light"],
          ["en", "dark"],
        ])
          await shootIn(
            app,
            `search-failed-${language}-${scheme}`,
            language,
            scheme,
          );

        // The drawings place reads the same file: its search says it failed too, and lists nothing.
        await app.session.clickOn("[data-nav-item=drawings]");
        const drawingsFailure = await searchFailure(app, "Harbour");
        assert.match(
          drawingsFailure,
          /База заметок повреждена|The notes database is damaged/,
        );
        assert.match(drawingsFailure, /\(code: 11\)/);
        assert.equal(
          await app.session.execute(
            "return document.querySelectorAll('[data-drawing-card], [data-drawing-row]').length",
          ),
          0,
        );
      });
    } finally {
      rmSync(home.root, { recursive: true, force: true });
    }
  });
});

describe("a start-up that cannot open notes.db", () => {
  const cases = [
    {
      what: "a file that is not a database",
      prepare: (home) =>
        writeFileSync(
          path.join(home.appData, "notes.db"),
          "these are not the notes you are looking for\n".repeat(100),
        ),
      words: /не база данных|is not a database/,
      restore: true,
    },
    {
      what: "a file damaged at its first page",
      prepare: (home) => {
        const file = path.join(home.appData, "notes.db");
        sqliteShell(file, "CREATE TABLE t (x)");
        const fd = openSync(file, "r+");
        writeSync(fd, Buffer.alloc(12), 0, 12, 100);
        closeSync(fd);
      },
      words: /повреждён|is damaged/,
      restore: true,
    },
    {
      what: "a data folder nobody may write to",
      prepare: (home) => chmodSync(home.appData, 0o555),
      words: /нельзя писать|not writable/,
      restore: false,
      skip: process.getuid?.() === 0 && "folder permissions do not bind root",
    },
    {
      what: "a data folder on a full disk",
      prepare: (home) => {
        onSmallDisk(home);
        sqliteShell(path.join(home.appData, "notes.db"), "CREATE TABLE t (x)");
        spawnSync(
          "dd",
          ["if=/dev/zero", `of=${path.join(home.appData, "filler")}`, "bs=64k"],
          { encoding: "utf8" },
        );
      },
      words: /перестали отвечать|stopped answering/,
      restore: false,
      skip: noSmallDisk,
    },
    {
      what: "a data folder on a disk mounted read-only",
      prepare: (home) => {
        onSmallDisk(home);
        sqliteShell(path.join(home.appData, "notes.db"), "CREATE TABLE t (x)");
        const remounted = spawnSync(
          "mount",
          ["-o", "remount,ro", home.appData],
          { encoding: "utf8" },
        );
        assert.equal(remounted.status, 0, remounted.stderr);
      },
      words: /нельзя писать|not writable/,
      restore: false,
      skip: noSmallDisk,
    },
    {
      what: "a folder in the place of the file",
      prepare: (home) => mkdirSync(path.join(home.appData, "notes.db")),
      words: /нельзя писать|not writable/,
      restore: false,
    },
  ];
  for (const c of cases) {
    test(
      `${c.what}: the boot fallback says why, where the backups are and whether to restore one`,
      { skip: c.skip },
      async () => {
        const home = makeHome();
        mkdirSync(home.appData, { recursive: true });
        c.prepare(home);
        try {
          await withApp(home, async (app) => {
            assert.equal(await app.waitForPage(), "failed");
            // The screen comes up whole, in the interface's language (Russian unless chosen else):
            // its plain words are there as soon as it shows, and its own texts are in the same language.
            const screen = await app.session
              .execute(`const text = (selector) => document.querySelector(selector)?.textContent;
            const cause = document.getElementById('boot-fallback-cause');
            return { cause: cause && !cause.hidden ? cause.textContent : null, lang: document.getElementById('boot-fallback').lang,
              line: text('#boot-fallback-error .boot-fallback-line'), restart: text('#boot-fallback-restart'), copy: text('#boot-fallback-copy') };`);
            assert.match(screen.cause ?? "", c.words);
            assert.ok(
              screen.cause.includes(path.join(home.appData, "backups")),
              screen.cause,
            );
            // The steps to copy a backup over notes.db only for a file that is damaged or no database.
            assert.equal(
              /backup-\*\.db поверх notes\.db/.test(screen.cause),
              c.restore,
              screen.cause,
            );
            if (!c.restore)
              assert.match(
                screen.cause,
                /восстанавливать резервную копию не нужно/,
              );
            assert.deepEqual(
              {
                lang: screen.lang,
                line: screen.line,
                restart: screen.restart,
                copy: screen.copy,
              },
              {
                lang: "ru",
                line: "При запуске что-то пошло не так, извините.",
                restart: "Перезапустить",
                copy: "Скопировать ошибку",
              },
            );
            assert.match(screen.cause, /[а-я]/);
            await shoot(app, `start-${c.what.replace(/\W+/g, "-")}`);
          });
        } finally {
          spawnSync("umount", ["-l", home.appData]);
          chmodSync(home.appData, 0o755);
          rmSync(home.root, { recursive: true, force: true });
        }
      },
    );
  }
});
