// The root of every page of index.html: the theme, the modal manager and the notification area
// around the main window, a note window or a drawing window, as the URL says.

import { ModalsProvider } from '@mantine/modals';
import { useEffect } from 'react';
import { InputContextMenu } from '../components/input-menu';
import type { WindowParams } from '../feature/windows';
import { ThemeRoot } from '../platform/theme';
import { showBootFallbackError } from './boot/bootFallback';
import { MainApp } from './main/MainApp';
import { DrawingWindowApp } from './satellite/DrawingWindowApp';
import { NoteWindowApp } from './satellite/NoteWindowApp';

/** A page whose URL names an entity no window may carry: only the boot fallback, with the reason. */
function RefusedWindow({ message }: { message: string }) {
  useEffect(() => showBootFallbackError(message), [message]);
  return null;
}

function PageContent({ params }: { params: WindowParams }) {
  switch (params.kind) {
    case 'main':
      return <MainApp />;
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
        <PageContent params={params} />
        <InputContextMenu />
      </ModalsProvider>
    </ThemeRoot>
  );
}
