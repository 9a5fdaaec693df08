import { initTouchDiag, installTouchTracker } from '../feature/desktop';
import { BootScreen } from './BootScreen';
import { displayedWindowLabel, mountPage } from './mount';

installTouchTracker(document);
void initTouchDiag();
mountPage(<BootScreen windowLabel={displayedWindowLabel()} />);
