// A task of its own for the next piece of a long piece of work: after what is queued (keys among
// it), without a timer's delay.

/** Resolves in a task of its own, after what is queued, without a timer's delay. */
export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
