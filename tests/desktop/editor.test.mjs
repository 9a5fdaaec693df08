// The note editor in the engine users run: typing, formatting by key, completing a wiki link
// from the note titles and following it with a click.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { App } from "./lib/app.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ENTER = "\uE007";
const CONTROL = "\uE009";
const RELEASE = "\uE000";

async function waitUntil(check, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const shownText = `
  const lines = document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line');
  return [...lines].map((line) => line.textContent).join('\\n');`;

async function newNote(app, keys) {
  const before = await app.session.execute(
    "return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null",
  );
  await app.session.click(await app.session.find("[data-testid=new-note]"));
  await app.session.waitFor(
    `const id = document.activeElement?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
     return document.activeElement?.classList.contains('cm-content') && id && id !== arguments[0];`,
    { args: [before] },
  );
  await app.session.sendKeys(
    await app.session.find(".panelCell[data-panel-visible] .cm-content"),
    keys,
  );
}

describe("note editor", () => {
  test("type, make text bold with Ctrl+B, complete a link and follow it", async () => {
    const app = await App.start({});
    try {
      await app.waitForBoot();
      await newNote(app, `Target${ENTER}the linked note`);
      await waitUntil(
        async () =>
          (await app.session.execute(shownText)) === "Target\nthe linked note",
        "the first note",
      );

      // Ctrl+B with an empty selection writes the bold marks around the caret.
      await newNote(app, `Source${ENTER}${CONTROL}b${RELEASE}bold`);
      await waitUntil(
        async () =>
          (await app.session.execute(shownText)) === "Source\n**bold**",
        "the bold text",
      );
      assert.equal(
        await app.session.execute(
          "return !!document.querySelector('.panelCell[data-panel-visible] .kelpa-md-strong')",
        ),
        true,
      );

      // "[[" lists the titles; Enter takes the one shown.
      await app.session.sendKeys(
        await app.session.find(".panelCell[data-panel-visible] .cm-content"),
        "\uE010 see [[Tar",
      );
      await app.session.waitFor(
        "return [...document.querySelectorAll('.cm-tooltip-autocomplete li')].map((li) => li.textContent).join('|') === 'Target'",
      );
      await sleep(200);
      await app.session.sendKeys(
        await app.session.find(".panelCell[data-panel-visible] .cm-content"),
        ENTER,
      );
      await waitUntil(
        async () =>
          (await app.session.execute(shownText)) ===
          "Source\n**bold** see [[Target]]",
        "the completed link",
      );
      const link = await waitUntil(
        () =>
          app.session
            .find(".panelCell[data-panel-visible] .kelpa-wiki-resolved")
            .catch(() => null),
        "the resolved link",
      );

      // The saved link row points at Target.
      const db = (await app.invoke("get_db_url")).value;
      await waitUntil(async () => {
        const rows = await app.invoke("sql.select", {
          db,
          query:
            "SELECT l.target_title_raw AS raw, t.title AS target FROM note_links l JOIN entities t ON t.id = l.target_note_id",
        });
        return (
          JSON.stringify(rows.value) ===
          JSON.stringify([{ raw: "Target", target: "Target" }])
        );
      }, "the stored link");

      // A click on the link opens its note in the panel.
      await app.session.click(link);
      await waitUntil(
        async () =>
          (await app.session.execute(shownText)) === "Target\nthe linked note",
        "the followed link",
      );
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});
