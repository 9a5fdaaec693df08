// The root of every page of index.html: the theme, the modal manager and the notification area
// around the main window, a note window or a drawing window, as the URL says. Each kind of window
// loads only its own code: a note window never fetches, parses or keeps the main window's screens.

import { ModalsProvider } from '@mantine/modals';
import { lazy, Suspense, useEffect } from 'react';
import { MainWindow } from './main/MainWindow';
import { InputContextMenu } from '../components/input-menu';
import type { WindowParams } from '../feature/windows';
import { ThemeRoot } from '../platform/theme';
import { showBootFallbackError } from './boot/bootFallback';

const NoteWindowApp = lazy(() => import('./satellite/NoteWindowApp').then((m) => ({ default: m.NoteWindowApp })));
const DrawingWindowApp = lazy(() => import('./satellite/DrawingWindowApp').then((m) => ({ default: m.DrawingWindowApp })));

/** A page whose URL names an entity no window may carry: only the boot fallback, with the reason. */
function RefusedWindow({ message }: { message: string }) {
  useEffect(() => showBootFallbackError(message), [message]);
  return null;
}

function PageContent({ params }: { params: WindowParams }) {
  switch (params.kind) {
    case 'main':
      return <MainWindow />;
    case 'refused':
      return <RefusedWindow message={params.message} />;
    case 'satellite':
      return params.ref.kind === 'note' ? (
        <NoteWindowApp noteId={params.ref.id} />
      ) : (
        <DrawingWindowApp drawingId={params.ref.id} drawingHandoff={params.drawingHandoff} />
      );
  }
}

export function App({ params }: { params: WindowParams }) {
  return (
    <ThemeRoot>
      <ModalsProvider>
        <Suspense fallback={null}>
          <PageContent params={params} />
        </Suspense>
        <InputContextMenu />
      </ModalsProvider>
    </ThemeRoot>
  );
}
