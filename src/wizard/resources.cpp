// The wizard's images are compiled into its library; a static library's
// resources must be registered explicitly.
#include <QtGlobal>

void tapetraInitWizardResources()
{
    Q_INIT_RESOURCE(wizard);
}
