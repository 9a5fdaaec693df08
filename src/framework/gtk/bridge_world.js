// The bridge world's script: relays the page's `kelpa:ipc` requests to the host's message handler
// and the host's answers back as `kelpa:ipc-reply`, and defines the event delivery function. It
// runs in an isolated script world, so the page cannot reach the handler. Strings are the only
// values handed between the worlds: a CustomEvent's string detail reads the same from either side.
// Built into the host (bridge_scripts.cpp), which declares `requestLimits` before it:
// {"default": bytes, "commands": {name: bytes}}; the page tests run this same file.
(() => {
  'use strict';
  const doc = document;
  const limits = requestLimits;
  const dispatchReply = (reply) => {
    doc.dispatchEvent(new CustomEvent('kelpa:ipc-reply', { detail: reply }));
  };
  // A long request comes in parts (the host joins them): "part:", a one-line JSON head with the
  // request's id, command, the part's index and whether it is the last (the first also the
  // request's least length), a line feed and the part's text. The host answers a part before the last with an empty
  // text, which is no answer to hand on.
  const PART = 'part:';
  const headOf = (request) => {
    if (!request.startsWith(PART)) return undefined;
    const end = request.indexOf('\n');
    try {
      const parsed = JSON.parse(request.slice(PART.length, end < 0 ? undefined : end));
      return parsed !== null && typeof parsed === 'object' ? parsed : undefined;
    } catch (_) {
      return undefined;
    }
  };
  // The page waits for exactly one answer per request and finds it by the request's id.
  const idOf = (request) => {
    try {
      const id = request.startsWith(PART) ? headOf(request)?.id : JSON.parse(request).id;
      return typeof id === 'number' || typeof id === 'string' ? id : undefined;
    } catch (_) {
      return undefined;
    }
  };
  // When the host's handler gives no answer (it threw, or WebKit finished the reply without a
  // value), the page gets an error under the request's id rather than a call that never settles.
  const noAnswer = (request) => {
    const id = idOf(request);
    if (id !== undefined) dispatchReply(JSON.stringify({ id, ok: false, error: 'the host gave no answer' }));
  };
  // The host answers a request whose id it could not read under a null id; it is the answer to
  // this request all the same.
  const answer = (request, reply) => {
    if (reply.startsWith('{"id":null,')) {
      const id = idOf(request);
      if (id !== undefined) {
        try {
          dispatchReply(JSON.stringify({ ...JSON.parse(reply), id }));
          return;
        } catch (_) {
          // not JSON after all: handed on as it is
        }
      }
    }
    dispatchReply(reply);
  };
  // A request over its command's limit is answered here and never posted: posting would copy the
  // whole text into the host before it could be refused. The page's client writes the id and the
  // name first, so they are read from the start of the text; a request written otherwise goes to
  // the host, which measures every request itself. A text's UTF-8 bytes, which the host counts,
  // are never fewer than its UTF-16 units, so what is refused here the host refuses too.
  const smallestLimit = Math.min(limits.default, ...Object.values(limits.commands));
  const head = /^\{"id":(\d+|"(?:[^"\\]|\\.)*"),"cmd":("(?:[^"\\]|\\.)*")/;
  const limitOf = (command) => (Object.hasOwn(limits.commands, command) ? limits.commands[command] : limits.default);
  const tooLarge = (id, command, limit) => {
    const who = command === '' ? 'a request' : `command ${command}`;
    return JSON.stringify({ id, ok: false, error: `request too large: ${who} takes at most ${limit} bytes` });
  };
  const refusal = (request) => {
    if (request.startsWith(PART)) {
      // A request in parts is measured by the length its first part declares.
      const part = headOf(request);
      if (part?.index !== 0 || typeof part.cmd !== 'string' || typeof part.length !== 'number') return undefined;
      const limit = limitOf(part.cmd);
      return part.length <= limit ? undefined : tooLarge(part.id, part.cmd, limit);
    }
    if (request.length <= smallestLimit) return undefined;
    const found = head.exec(request.slice(0, 1024));
    if (!found) return undefined;
    const command = JSON.parse(found[2]);
    const limit = limitOf(command);
    if (request.length <= limit) return undefined;
    return tooLarge(JSON.parse(found[1]), command, limit);
  };
  doc.addEventListener('kelpa:ipc', (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    const refused = refusal(detail);
    if (refused !== undefined) {
      dispatchReply(refused);
      return;
    }
    let sent;
    try {
      sent = window.webkit.messageHandlers.kelpa.postMessage(detail);
    } catch (_) {
      noAnswer(detail);
      return;
    }
    Promise.resolve(sent).then(
      (reply) => {
        if (typeof reply !== 'string') noAnswer(detail);
        else if (reply !== '' || !detail.startsWith(PART)) answer(detail, reply);
      },
      () => noAnswer(detail),
    );
  });
  Object.defineProperty(globalThis, '__kelpaDeliver', {
    value: (message) => {
      if (typeof message !== 'string') return;
      doc.dispatchEvent(new CustomEvent('kelpa:event', { detail: message }));
    },
  });
})();
