// Notices close on their own after a few seconds, and a busy machine can spend those between two
// reads of the page. A check that looks for one records, from the moment it asks, every notice the
// page shows, with its title and text as they were last drawn.

export const recordNotices = (app) =>
  app.session.execute(`
    if (window.__kelpaNotices) return;
    const notices = (window.__kelpaNotices = []);
    const entries = new Map();
    const take = () => {
      for (const root of document.querySelectorAll('.mantine-Notification-root')) {
        let entry = entries.get(root);
        if (!entry) {
          entry = { title: '', message: '' };
          entries.set(root, entry);
          notices.push(entry);
        }
        entry.title = root.querySelector('.mantine-Notification-title')?.textContent ?? entry.title;
        entry.message = root.querySelector('.mantine-Notification-description')?.textContent ?? entry.message;
      }
    };
    take();
    new MutationObserver(take).observe(document.documentElement, { childList: true, subtree: true, characterData: true });`);

/** Waits for a recorded notice whose title matches `title`; answers { title, message }. */
export const waitForNotice = (app, title) =>
  app.session.waitFor('return window.__kelpaNotices.find((n) => new RegExp(arguments[0]).test(n.title)) ?? null', { args: [title.source] });
