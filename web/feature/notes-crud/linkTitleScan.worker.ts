// The worker that finds the link titles of long note bodies away from the page's main thread.
// A request is {id, body}; the answer {id, titles}, or {id, error} when the scan threw.
import { distinctLinkTitles } from '../../domain/markdown';

addEventListener('message', (event: MessageEvent<{ id: number; body: string }>) => {
  const { id, body } = event.data;
  try {
    postMessage({ id, titles: distinctLinkTitles(body) });
  } catch (err) {
    postMessage({ id, error: err instanceof Error ? err.message : String(err) });
  }
});
