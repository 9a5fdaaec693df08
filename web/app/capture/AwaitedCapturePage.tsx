import { CapturePage } from './CapturePage';
import { useAwaitedFrame } from './useAwaitedFrame';

/** The capture window made ahead of its frame: black until the frame comes, then the overlay on it. */
export function AwaitedCapturePage({ token }: { readonly token: string }) {
  return <CapturePage src={useAwaitedFrame(token)} />;
}
