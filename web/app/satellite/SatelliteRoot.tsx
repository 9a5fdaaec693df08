// The frame of a satellite page: its own title bar inside the desktop host, then the content.

import type { ReactNode } from 'react';
import { TitleBar } from '../../components/shell';
import { currentWindowLabel } from '../../platform/host';
import { isDesktopRuntime } from '../../platform/runtime';
import { ErrorBoundary } from '../ErrorBoundary';

export interface SatelliteRootProps {
  readonly className?: string;
  readonly children?: ReactNode;
}

export function SatelliteRoot({ className, children }: SatelliteRootProps) {
  const desktop = isDesktopRuntime();
  const classes = ['appRoot', 'satelliteRoot', desktop ? 'appRootWindowed' : null, className ?? null].filter(Boolean).join(' ');
  return (
    <div className={classes} data-testid="satellite-root" data-window-label={currentWindowLabel() ?? 'browser'}>
      {desktop && <TitleBar />}
      <div className="satelliteBody">
        <ErrorBoundary>{children}</ErrorBoundary>
      </div>
    </div>
  );
}
